#pragma once

#include "Town/TouchLayer.h"
#include "Town/TownButtons.h"

#include <string>

// One of the town's help pages ("1", "2_1", "3", "4", "5"). Page "1" is a hint over the town
// with a moving finger and no close button; "2_1" turns into its second picture on a touch.
class HelpTownLayer : public TouchLayer {
public:
    static HelpTownLayer* create();
    ~HelpTownLayer() override;
    bool init() override;
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // Call before adding the layer, so that entering knows the page.
    void showHelpTown(const std::string& page);
    void showNextButton();
    void showNext();
    void next(engine::Ref* sender, TownButtons::Phase phase);
    void close(engine::Ref* sender, TownButtons::Phase phase);

private:
    HelpTownLayer() = default;
    // Shows the words of one picture ("2_2") and hides those of the others.
    void showWords(const std::string& picture);

    engine::Node* mLayout = nullptr;
    std::string mPage;
};
