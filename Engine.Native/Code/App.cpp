#include "App.h"

namespace vel
{

App* App::Instance()
{
    static App sApp;
    return &sApp;
}

}  // namespace vel
