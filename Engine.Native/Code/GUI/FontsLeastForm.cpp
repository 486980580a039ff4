// Stand-ins of the font set until fonts are built: no font is ever loaded, so a font handle is 0,
// and loading, reloading and releasing report through Fonts::sCallRecorder: "LoadForLanguage
// <language code>", "ReloadForLanguage <language code>" or "CleanUp".
#include "Code/GUI/Fonts.h"

#include <string>

namespace vel
{

LeastFormCallRecorder Fonts::sCallRecorder;

void Fonts::LoadForLanguage(HashGuid language)
{
    ReportLeastFormCall(sCallRecorder, "The font system", std::string("LoadForLanguage ") + language.c_str());
}

uint32_t Fonts::GetFontHandle(const char* name, int32_t size)
{
    return 0;
}

void Fonts::CleanUp()
{
    ReportLeastFormCall(sCallRecorder, "The font system", "CleanUp");
}

void Fonts::ReloadForLanguage(HashGuid language)
{
    ReportLeastFormCall(sCallRecorder, "The font system", std::string("ReloadForLanguage ") + language.c_str());
}

}  // namespace vel
