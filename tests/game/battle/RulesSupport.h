#pragma once

#include "Common.h"

#include "engine/base/Seams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// A table cell read as the game reads integers.
inline int tableInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

// Puts a scripted sequence behind engine::arc4random for one scope; a draw past its end fails
// the test, so a rule that draws more than it should is caught.
class ScriptedDraws {
public:
    explicit ScriptedDraws(const std::vector<uint32_t>& draws)
        : mDraws(std::make_shared<std::deque<uint32_t>>(draws.begin(), draws.end()))
    {
        engine::setRandomSource([draws = mDraws] {
            if (draws->empty()) {
                ADD_FAILURE() << "a draw past the script";
                return 0u;
            }
            const uint32_t next = draws->front();
            draws->pop_front();
            return next;
        });
    }
    ~ScriptedDraws() { engine::resetRandomSource(); }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

    std::size_t left() const { return mDraws->size(); }

private:
    std::shared_ptr<std::deque<uint32_t>> mDraws;
};
