// Stand-in of a thing's text boxes until text on things is built: the component holds no boxes,
// so there is nothing to show again and its Reset has nothing to return to the pool. It stays
// silent: every changed text file asks every text component. Without boxes there are no box
// rectangles or measurements either (reported without a recorder), and no box to fade (reported
// through TextComponent::sCallRecorder as "SetFadeTarget <target> <rate>").
#include "Code/Things/Components/TextComponent.h"

#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Rectangle.h"

#include <string>

namespace vel
{

void TextComponent::ShowDataTexts()
{
}

std::vector<Rectangle> TextComponent::GetTextBoxScreenRects() const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The text on things", "GetTextBoxScreenRects");
    return {};
}

std::vector<TextBoxMeasure> TextComponent::GetTextBoxMeasures() const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The text on things", "GetTextBoxMeasures");
    return {};
}

LeastFormCallRecorder TextComponent::sCallRecorder;

void TextComponent::SetFadeTarget(float target, float rate)
{
    ReportLeastFormCall(sCallRecorder, "The text on things",
                        "SetFadeTarget " + std::to_string(target) + " " + std::to_string(rate));
}

}  // namespace vel
