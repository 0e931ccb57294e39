#pragma once

#include "Town/TownButtons.h"

#include "engine/scene/Layer.h"

#include <functional>
#include <string>
#include <vector>

// The second mixing step: the picked ingredients and one of four methods. Its next button
// works once until the mixing screen makes it active again.
class MixStepTwoLayer : public engine::Layer {
public:
    static MixStepTwoLayer* create();
    ~MixStepTwoLayer() override;
    bool init() override;
    virtual bool getActive() const { return mActive; }
    virtual void setActive(bool active) { mActive = active; }

    void setBackCallback(const std::function<void()>& callback) { mBackCallback = callback; }
    void setGoCallback(const std::function<void()>& callback) { mGoCallback = callback; }
    void showMaterials(const std::vector<std::string>& ids);
    std::vector<std::string> getSelectedMaterials() const { return mMaterials; }
    // 0 while no method is chosen.
    int getMethodId() const { return mMethodId; }

    void selectMethod(engine::Ref* sender, TownButtons::Phase phase);
    void goNext(engine::Ref* sender, TownButtons::Phase phase);
    void backButtonAction(engine::Ref* sender, TownButtons::Phase phase);
    engine::Node* getLayout() const { return mLayout; }

private:
    MixStepTwoLayer() = default;
    void resetMethodButtons();

    bool mActive = false;
    engine::Node* mLayout = nullptr; // child
    std::function<void()> mBackCallback;
    std::function<void()> mGoCallback;
    std::vector<std::string> mMaterials;
    int mMethodId = 0;
};
