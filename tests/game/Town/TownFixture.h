#pragma once

#include "../core/CoreFixture.h"

#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

// Town data as property lists in <writable>/resource/town/data, written by the test, or the
// build's sample town (data, pictures and layouts) linked in.
class TownFixture : public CoreFixture {
protected:
    void TearDown() override
    {
        engine::resetClock();
        engine::resetRandomSource();
    }

    using Row = std::map<std::string, std::string>; // key -> property-list element
    static std::string integer(long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
    static std::string real(const char* v) { return std::string("<real>") + v + "</real>"; }
    static std::string text(const std::string& v) { return "<string>" + v + "</string>"; }
    static std::string boolean(bool v) { return v ? "<true/>" : "<false/>"; }

    void writeList(const std::string& name, const std::vector<Row>& rows)
    {
        std::ostringstream doc;
        doc << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>";
        for (const auto& row : rows) {
            doc << "<dict>";
            for (const auto& [key, value] : row)
                doc << "<key>" << key << "</key>" << value;
            doc << "</dict>";
        }
        doc << "</array></plist>";
        writeFile("resource/town/data/" + name, doc.str());
    }

    // The sample town in place of the test's own: data, sounds and the search path of the town.
    void useSampleTown()
    {
        const char* package = std::getenv("BRIGHTMOOR_PACKAGE_DIR");
        ASSERT_TRUE(package && *package);
        auto tree = std::filesystem::path(package).parent_path() / "sample" / "tree";
        std::filesystem::create_directories(writable() + "resource");
        std::filesystem::create_directory_symlink(tree / "town", writable() + "resource/town");
        engine::FileUtils::getInstance()->setSearchPaths({ writable() + "resource/town/res" });
    }
};
