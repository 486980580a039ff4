// The data-file writers' shared steps: opening a read-only data file for edit and reading the
// rewritten text back before it replaces the file.
#include "Code/Debug/DataFileRewrite.h"

#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/Perforce.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/JsonParser.h"

namespace vel
{

uint32_t sDataFileCheckoutTimeoutMs = kCheckoutTimeoutSeconds * 1000;

bool CheckOutDataFile(const std::string& path)
{
    if (!LiveEditor::IsFileReadOnly(path))
        return true;
    const char* const arguments[] = {"-s", "edit", path.c_str()};
    char output[256] = {};
    RunP4CommandFor(arguments, 3, output, sizeof(output), sDataFileCheckoutTimeoutMs);
    return !LiveEditor::IsFileReadOnly(path);
}

bool ParsesAsDataFile(const std::string& text, std::string& message)
{
    ConfigData* tree = ConfigData::Create(VBF_realloc, nullptr, 0, 0);
    char parseError[kJsonErrorBytes] = {};
    const bool parses =
        tree != nullptr && JsonParseWithError(text.c_str(), &tree, kSjsonSettings, parseError, sizeof(parseError));
    ConfigData::Free(tree);
    if (!parses)
        message = parseError;
    return parses;
}

}  // namespace vel
