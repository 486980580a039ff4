#pragma once
// The game-data reader over a config-data tree parsed from SJSON text. The constructor parses the
// whole text at once (all relaxations on unless the caller gives settings; repeated keys are always
// an error here). After a syntax error mError holds "<line>: <message>" and the document reads as
// an empty object. The loader either walks the document through IGameDataReader or hands mData and
// its root to the typed field readers. Every text handed out (keys, strings, the printed form of a
// number) stays valid until the reader is destroyed.
#include "Code/Helpers/Serialization/IGameDataReader.h"

#include "ThirdParty/JsonParser.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace vel
{

struct ConfigData;

// The allocation callback of game-data trees: tagged realloc, and free for a new size of 0.
void* ConfigDataRealloc(void* user, void* block, size_t oldSize, size_t newSize, const char* file, int line);

class JsonGameDataReader final : public IGameDataReader
{
public:
    static constexpr size_t kErrorBytes = 128;

    explicit JsonGameDataReader(const char* text);
    JsonGameDataReader(const char* text, const JsonParserSettings& settings);
    ~JsonGameDataReader() override;
    JsonGameDataReader(const JsonGameDataReader&) = delete;
    JsonGameDataReader& operator=(const JsonGameDataReader&) = delete;

    bool NextObject() override;
    bool FindObject(const char* name) override;
    bool NextField() override;
    bool SkipToEnd() override;
    bool IsAtEnd() const override;
    const char* GetKey() const override;
    uint8_t IsObject() const override;
    const char* FindField(const char* name) override;
    const char* GetString() override;
    float GetFloat() const override;
    int GetInt() const override;

    bool HasError() const { return mError[0] != 0; }
    // The root location of mData (an empty object after an error; null without a tree).
    int32_t GetRoot() const;

    struct Frame
    {
        int32_t mKey;     // key location of the object, -1 for the root
        int32_t mObject;  // the object's location, -1 when the walk is over
        int32_t mNext;    // index of its next entry
    };

    // The parsed tree, owned; null only when not even an empty tree could be allocated.
    ConfigData* mData = nullptr;
    // The parse error, empty when the text parsed.
    char mError[kErrorBytes] = {};

private:
    bool CurrentHasNoEntries() const;

    std::vector<Frame> mStack;
    uint8_t mEvent = 0;
    int32_t mKey = -1;
    int32_t mValue = -1;
    Frame mCurrent{-1, -1, -1};
    bool mAtEnd = true;
    // Printed numbers: never moved, so earlier texts stay valid.
    std::deque<std::string> mNumberTexts;
};

}  // namespace vel
