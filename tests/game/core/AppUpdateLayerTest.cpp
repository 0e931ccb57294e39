// The app-update prompt: the first press goes to the store and stays, the next one rebuilds
// the start-up screen, which asks the server again.
#include "StartupFixture.h"

#include "AppUpdateLayer.h"

#include "engine/ui/Button.h"

namespace {

class AppUpdatePrompt : public StartupFixture {
protected:
    static AppUpdateLayer* prompt() { return childOf<AppUpdateLayer>(updater()); }
    static engine::Node* button(AppUpdateLayer* layer)
    {
        for (engine::Node* child : layer->getChildren())
            if (engine::Node* found = child->getChildByName("btnUpdate"))
                return found;
        return nullptr;
    }
};

TEST_F(AppUpdatePrompt, FirstPressOpensTheStoreAndTheNextRebuildsTheStartUp)
{
    serveVersion("v1", {}, "1000", "2");
    engine::Scene* first = startHub();
    ASSERT_TRUE(runUntil([] { return prompt() != nullptr; }));
    AppUpdateLayer* layer = prompt();
    ASSERT_NE(button(layer), nullptr);

    tap(button(layer));
    EXPECT_TRUE(UD::loadBool("UpdateGoFlag"));
    advance(1);
    EXPECT_EQ(running(), first);
    EXPECT_EQ(prompt(), layer) << "the prompt stays after the store";

    // Touches beside the button reach nothing.
    tap(updater());
    EXPECT_TRUE(UD::loadBool("UpdateGoFlag"));

    tap(button(layer));
    EXPECT_FALSE(UD::loadBool("UpdateGoFlag"));
    ASSERT_TRUE(runUntil([&] { return running() != first && running()->getName() == "ResManage"; }, 1));
    // The server still asks for a newer build: the prompt is back, starting with the store.
    ASSERT_TRUE(runUntil([] { return prompt() != nullptr; }, 3));
    EXPECT_FALSE(UD::loadBool("UpdateGoFlag"));
}

} // namespace
