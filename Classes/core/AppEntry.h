#pragma once

#include <jni.h>

class AppDelegate;

// The library's start-up entry: logs one line and makes the application object, which lives
// for the rest of the process. `env` is not read.
AppDelegate* brightmoorAppInit(JNIEnv* env);
