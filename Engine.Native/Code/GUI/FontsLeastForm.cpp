// Stand-ins of the font set until fonts are built: no font file is ever loaded, so the set holds
// only the fonts a program registered. Loading, reloading and releasing report through
// Fonts::sCallRecorder: "LoadForLanguage <language code>", "ReloadForLanguage <language code>" or
// "CleanUp".
#include "Code/GUI/Fonts.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"

#include <string>
#include <vector>

namespace vel
{

LeastFormCallRecorder Fonts::sCallRecorder;

namespace
{

struct RegisteredFont
{
    HashGuid mName;
    int32_t mSize = 0;
    SpriteFont* mFont = nullptr;
};

std::vector<RegisteredFont> sRegisteredFonts;

}  // namespace

void Fonts::LoadForLanguage(HashGuid language)
{
    ReportLeastFormCall(sCallRecorder, "The font system", std::string("LoadForLanguage ") + language.c_str());
}

FontHandle Fonts::GetFontHandle(const char* name, int32_t size)
{
    const HashGuid id(name);
    for (size_t i = 0; i < sRegisteredFonts.size(); ++i)
    {
        const RegisteredFont& font = sRegisteredFonts[i];
        if (font.mName != id)
            continue;
        FontHandle handle;
        handle.mIndex = static_cast<int32_t>(i);
        handle.mHandle = handle.mIndex;
        if (size != 0 && font.mSize > 0)
            handle.mRatio = static_cast<float>(size) / static_cast<float>(font.mSize);
        return handle;
    }
    // Without any font there is nothing to miss: the font files are not loaded at all yet.
    if (!sRegisteredFonts.empty())
    {
        VEL_LOG(kLogError, "missing font %s", name);
        VEL_REPORT("missing font", nullptr, "missing font %s", name);
    }
    return FontHandle();
}

SpriteFont* Fonts::GetSpriteFont(FontHandle handle)
{
    if (handle.mFontSet != 0 || handle.mIndex < 0 || static_cast<size_t>(handle.mIndex) >= sRegisteredFonts.size())
        return nullptr;
    return sRegisteredFonts[static_cast<size_t>(handle.mIndex)].mFont;
}

void Fonts::RegisterFont(const char* name, int32_t size, SpriteFont* font)
{
    sRegisteredFonts.push_back({HashGuid(name), size, font});
}

void Fonts::CleanUp()
{
    sRegisteredFonts.clear();
    ReportLeastFormCall(sCallRecorder, "The font system", "CleanUp");
}

void Fonts::ReloadForLanguage(HashGuid language)
{
    ReportLeastFormCall(sCallRecorder, "The font system", std::string("ReloadForLanguage ") + language.c_str());
}

}  // namespace vel
