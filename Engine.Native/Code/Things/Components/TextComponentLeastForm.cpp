// Stand-in of a thing's text boxes until text on things is built: the component holds no boxes,
// so there is nothing to show again and its Reset has nothing to return to the pool. It stays
// silent: every changed text file asks every text component.
#include "Code/Things/Components/TextComponent.h"

namespace vel
{

void TextComponent::ShowDataTexts()
{
}

}  // namespace vel
