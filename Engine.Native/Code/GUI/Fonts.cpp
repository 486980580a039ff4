#include "GUI/Fonts.h"

namespace vel
{

HashGuid Fonts::sLoadedLanguage;
bool Fonts::sIsInitialized = false;

void Fonts::LoadForLanguage(HashGuid language)
{
    if (sIsInitialized)
        return;
    sLoadedLanguage = language;
    sIsInitialized = true;
}

void Fonts::ReloadForLanguage(HashGuid language)
{
    sIsInitialized = false;
    LoadForLanguage(language);
}

}  // namespace vel
