#pragma once
// Test support for the record readers: one parsed SJSON document (the game-data reader's own
// settings), whose root keys name the values a test hands to a reader.
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"

#include "ThirdParty/ConfigData.h"

#include <gtest/gtest.h>
#include <string>

namespace vel::test
{

class DataDoc
{
public:
    explicit DataDoc(const std::string& text) : mReader(text.c_str())
    {
        EXPECT_FALSE(mReader.HasError()) << text << ": " << mReader.mError;
        mContext.pData = mReader.mData;
    }

    // The value of the root's key, 0 when absent or null.
    int32_t operator[](const char* key) const { return ConfigData::ObjectLookup(mReader.mData, mReader.GetRoot(), key); }
    const VBF_ReadContext& Context() const { return mContext; }

private:
    JsonGameDataReader mReader;
    VBF_ReadContext mContext;
};

// Reads the object whose body is `body` ("Distance = 300") into `block` with the block's reader.
template <typename T>
void ReadObject(const std::string& body, T& block)
{
    DataDoc doc("v = {" + body + "}");
    VBF_Deserialize(doc.Context(), doc["v"], block);
}

}  // namespace vel::test
