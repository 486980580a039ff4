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
