#pragma once

#include "host/JniHelper.h"

#include <string>

// A Java string made from UTF-8 text for one host call; its local reference goes with the scope.
class JavaLocalString {
public:
    JavaLocalString(JNIEnv* env, const std::string& text)
        : mEnv(env)
        , mString(host::JniHelper::newString(env, text))
    {
    }
    ~JavaLocalString()
    {
        if (mString)
            mEnv->DeleteLocalRef(mString);
    }
    JavaLocalString(const JavaLocalString&) = delete;
    JavaLocalString& operator=(const JavaLocalString&) = delete;

    jstring get() const { return mString; }

private:
    JNIEnv* mEnv;
    jstring mString;
};
