#include "App.h"

#include "GUI/ScreenManager/ScreenManager.h"

namespace vel
{

App::App() : mScreenManager(std::make_unique<ScreenManager>()) {}

App::~App() = default;

App* App::Instance()
{
    static App sApp;
    return &sApp;
}

}  // namespace vel
