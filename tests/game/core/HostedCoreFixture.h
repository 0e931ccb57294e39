#pragma once

#include "CoreFixture.h"
#include "host/HostFixture.h"

// CoreFixture with the desktop host started on the same writable directory, in the state of a
// fresh process.
class HostedCoreFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_NE(host::JniHelper::getJavaVM(), nullptr);
        hosttest::callHost<void>("reset", "()V");
        ASSERT_TRUE(host::HostRuntime::start(writable()));
    }
};
