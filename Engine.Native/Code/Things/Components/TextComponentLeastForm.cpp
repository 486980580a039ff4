// Stand-in of a thing's text boxes until text on things is built: the component holds no boxes,
// so there is nothing to show again and its Reset has nothing to return to the pool. It stays
// silent: every changed text file asks every text component. Without boxes there are no box
// rectangles or measurements either (reported without a recorder).
#include "Code/Things/Components/TextComponent.h"

#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Rectangle.h"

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

}  // namespace vel
