#pragma once
// The one-time start of the language unit: chooses the language to begin with (the Language option
// when set, else the user's system language) and makes it current. Called on the main thread by
// the screen manager while it loads the launch data, and at the top of every SetLanguage; only
// the first call does anything.
namespace vel
{

namespace Localization
{
void Init();
}  // namespace Localization

}  // namespace vel
