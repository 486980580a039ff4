#include "GUI/Fonts.h"

#include <string>

namespace vel
{

LeastFormCallRecorder Fonts::sCallRecorder;

void Fonts::ReloadForLanguage(HashGuid language)
{
    ReportLeastFormCall(sCallRecorder, "The font system", std::string("ReloadForLanguage ") + language.c_str());
}

}  // namespace vel
