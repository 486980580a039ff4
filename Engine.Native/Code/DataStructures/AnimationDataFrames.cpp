// The finalisation of animation records and their frames: kind inference, the texture check, frame
// names, the frame cache and the model-file uses.
#include "Code/DataStructures/AnimationData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace vel
{
namespace
{
// Four digits end every numbered frame name.
constexpr int32_t kMaxFrameNumber = 9999;
// Has to hold the longest path BuildFrames accepts plus four digits and the terminator, since
// AppendFrameNumber writes without a bounds check.
constexpr size_t kFrameNameBufferSize = 512;
// A play speed below this keeps an animation on screen long enough to count as persistent.
constexpr float kPersistentPlaySpeed = 0.1f;

const HashGuid kBlankInvisibleTexture = HashGuid::Intern("Dev/blank_invisible");

// Letters to lower case; the characters that paths of old data spell in several ways (blanks,
// quotes, backslashes, control characters) all to '-'.
constexpr std::array<char, 128> kPathNameFolding = [] {
    std::array<char, 128> table{};
    // The counter is an int because a signed char could never reach 128 and the loop would not
    // end.
    for (int c = 0; c < 128; ++c)
    {
        char folded = static_cast<char>(c);
        if (c >= 'A' && c <= 'Z')
            folded = static_cast<char>(c - 'A' + 'a');
        else if (c < 32 || c == 127 || c == ' ' || c == '"' || c == '\'' || c == '\\')
            folded = '-';
        table[static_cast<size_t>(c)] = folded;
    }
    return table;
}();

char FoldPathCharacter(char c)
{
    // The cast comes first because a plain char may be signed, and a negative value would pass the
    // size test as a wrong index. Bytes of 128 and up are returned unfolded, so they have to match
    // exactly.
    auto byte = static_cast<unsigned char>(c);
    return byte < kPathNameFolding.size() ? kPathNameFolding[byte] : c;
}

// A texture path that names a file outside the texture folder: absolute, or with a ".." part.
bool LeavesTextureFolder(const char* path)
{
    if (PlatformFile::IsAbsolutePath(path))
        return true;
    const char* part = path;
    while (true)
    {
        // Splits at either slash and compares whole parts: "a/../b" yields "a", ".." and "b" and
        // is refused, while a name such as "..a" passes. A ".." counts even where the path would
        // end up inside the folder again.
        size_t length = strcspn(part, "/\\");
        if (length == 2 && part[0] == '.' && part[1] == '.')
            return true;
        if (part[length] == '\0')
            return false;
        part += length + 1;
    }
}

// The frame texture cache: one 32-bit handle per entry, which draw preparation on worker threads
// may fill while others read it.
TextureHandle LoadCachedHandle(const TextureHandle& entry)
{
    // Acquire pairs with the release in StoreCachedHandle: a thread that sees a handle here also
    // sees what the storing thread wrote before publishing it.
    return TextureHandle(std::atomic_ref<const uint32_t>(entry.mValue).load(std::memory_order_acquire));
}

void StoreCachedHandle(TextureHandle& entry, TextureHandle handle)
{
    std::atomic_ref<uint32_t>(entry.mValue).store(handle.mValue, std::memory_order_release);
}

// Writes the frame name "<path><4 digits>" into `buffer` (the path already there) and interns it;
// the empty id, after one report per record, for a number without four digits.
HashGuid NumberedFrameName(char* buffer, size_t pathLength, int64_t number, const AnimationData& record, bool& reported)
{
    // The number is still 64 bits wide here, so the range test sees the true value before the cast
    // below narrows it.
    if (number < 0 || number > kMaxFrameNumber)
    {
        if (!reported)
            VEL_ASSERT_FAIL_MSG("Frame number %lld of %s does not fit four digits", static_cast<long long>(number),
                                record.mName.c_str());
        reported = true;
        return HashGuid();
    }
    // Overwrites the digits left by the previous call and leaves the path in front untouched,
    // which is why one buffer serves a whole record.
    AppendFrameNumber(buffer, pathLength, static_cast<int32_t>(number));
    return HashGuid::Intern(buffer);
}

// Whether a Book or Slide record can have frames built: the angle blocks of its range hold at
// least no frame and at most kMaxFrameEntries in all. Reports when not.
bool FrameRangeFits(const AnimationData& record)
{
    const AnimationDef& def = record.mDef;
    // Start 1 and end 0 give a block of 0, which is accepted as an empty range; start 5 and end 2
    // give -2 and are refused. The block is bounded before it is multiplied by the angle count,
    // and BuildFrames relies on this result for its own 32-bit subtraction.
    int64_t block = int64_t{def.mEndFrame} - def.mStartFrame + 1;
    if (block >= 0 && block <= AnimationData::kMaxFrameEntries &&
        block * def.mNumAngles <= AnimationData::kMaxFrameEntries)
        return true;
    VEL_ASSERT_FAIL_MSG("Frames %d to %d of %d angles cannot be named for %s (at most %lld frames)", def.mStartFrame,
                        def.mEndFrame, def.mNumAngles, record.mName.c_str(),
                        static_cast<long long>(AnimationData::kMaxFrameEntries));
    return false;
}

bool HasAttachmentNamed(const std::vector<AttachmentData>& attachments, HashGuid name)
{
    return std::any_of(attachments.begin(), attachments.end(),
                       [name](const AttachmentData& attachment) { return attachment.mDef.mName == name; });
}

// The report of a model file that no model folder holds.
void ReportMissingModelFile(HashGuid name)
{
    std::string file = VBF_GetCurrentFile();
    VEL_LOG(kLogError, "Missing Granny file: %s at %s:%d", name.c_str(), file.c_str(), VBF_GetCurrentLine());
    VEL_ASSERT_FAIL_MSG("Missing Granny file: %s at %s:%d", name.c_str(), file.c_str(), VBF_GetCurrentLine());
}

bool HasModelPath(HashGuid name)
{
    // Looks up with find so that asking about an unknown name adds no entry to the map. A known
    // name with an empty path counts as absent.
    auto path = GameDataManager::sGrannyFilePaths.find(name);
    return path != GameDataManager::sGrannyFilePaths.end() && !path->second.empty();
}
}  // namespace

void AppendFrameNumber(char* buffer, size_t position, int32_t number)
{
    // Fills from the last digit backwards, so 42 becomes "0042". The number must lie in 0 to 9999,
    // as higher digits would be dropped, and the buffer needs five bytes from the position on.
    for (int digit = 3; digit >= 0; --digit)
    {
        buffer[position + static_cast<size_t>(digit)] = static_cast<char>('0' + number % 10);
        number /= 10;
    }
    buffer[position + 4] = '\0';
}

bool PathNamesEqual(HashGuid a, HashGuid b)
{
    // Equal ids settle the matter at once; otherwise the text is compared under folding. The
    // forward slash is not folded, so "a/b" and "a\b" stay different.
    if (a == b)
        return true;
    const char* left = a.c_str();
    const char* right = b.c_str();
    for (; *left != '\0' && *right != '\0'; ++left, ++right)
    {
        if (FoldPathCharacter(*left) != FoldPathCharacter(*right))
            return false;
    }
    // The loop stops as soon as one name ends, so this holds only if both ended together; a name
    // that is merely the start of the other is not equal.
    return *left == *right;
}

// The steps depend on each other: the path and frame range must be settled before the kind is
// inferred, and the kind before the texture check and the frame names. A missing count or end is
// derived from the other: start 3 with end 10 gives 8 frames, and start 3 with 8 frames gives end
// 10.
void AnimationData::Finalize(const AnimationData* parent)
{
    AnimationDef& def = mDef;
    // The angle count divides a full turn wherever an animation picks its angle block.
    if (def.mNumAngles < 1)
    {
        // BuildFrames also multiplies by this count to size its list, where a negative value would
        // turn into a huge size.
        VEL_ASSERT_FAIL_MSG("NumAngles (%d) is below 1 for %s", def.mNumAngles, mName.c_str());
        def.mNumAngles = 1;
    }
    if (!def.mFilePath.empty())
        def.mFilePath = Controls::TranslateGlyph(def.mFilePath);
    // The range is inherited as a whole, and only while this record still reads 0 frames, start 1
    // and end 0; one differing value keeps its own range. The parent's values are taken as they
    // stand now, so a parent finalised earlier passes on its derived numbers.
    if (parent != nullptr && parent->mDef.mNumFrames >= 0 && def.mNumFrames == 0 && def.mStartFrame == 1 &&
        def.mEndFrame == 0)
    {
        def.mNumFrames = parent->mDef.mNumFrames;
        def.mStartFrame = parent->mDef.mStartFrame;
        def.mEndFrame = parent->mDef.mEndFrame;
    }
    // Sums are taken in 64 bits and kept modulo 2^32, so that extreme ranges in data wrap, never overflow.
    if (def.mNumFrames == 0 && def.mEndFrame > 0)
        def.mNumFrames = static_cast<int32_t>(int64_t{def.mEndFrame} - def.mStartFrame + 1);
    else if (def.mEndFrame == 0 && def.mNumFrames > 0)
        def.mEndFrame = static_cast<int32_t>(int64_t{def.mStartFrame} + def.mNumFrames - 1);

    // A graft keeps its kind; for the others, whatever kind the record held is replaced by the
    // inferred one.
    if (def.mType != AnimationType::Graft)
        InferType();
    CheckTextureExists();
    if (def.mVideoTexture.empty())
    {
        BuildFrames();
    }
    else
    {
        // Overrides whatever the data said. A record with a video texture gets no frame names, and
        // RefreshFramesCache skips it as well.
        def.mOnlyWhenVisible = true;
        VEL_CHECK(!def.mPlayBackwards, "!mDef.mPlayBackwards", nullptr,
                  "PlayBackwards not supported for Bink animation %s", mName.c_str());
    }
    for (const AttachmentData& attachment : def.mForceInheritAttachments)
    {
        // The record's own attachment wins over a forced one of the same name. Attachments added
        // by this loop are seen too, so a name repeated in the forced list is added once.
        if (!HasAttachmentNamed(def.mAttachments, attachment.mDef.mName))
            def.mAttachments.push_back(attachment);
    }
    // The record has to stay on screen in some way: holding its last frame, looping, being a still
    // without updates, or playing slowly. A speed of 0.05 qualifies; 0.1 and 0 do not.
    VEL_CHECK(!def.mCancelOverCap || def.mHoldLastFrame || def.mLoop || def.mType == AnimationType::ConstantNoUpdate ||
                  (def.mPlaySpeed > 0.0f && def.mPlaySpeed < kPersistentPlaySpeed),
              "mDef.mHoldLastFrame || mDef.mLoop || mDef.mType == AnimationType::ConstantNoUpdate || (mDef.mPlaySpeed "
              "> 0.0f && mDef.mPlaySpeed < 0.1f )",
              nullptr,
              "CancelOverCap used on non-persistent animation %s. For optimizing non-persistent vfx use "
              "VisualFxManagerCap or consult with Ferrow.",
              mName.c_str());
}

// The order of the tests is the precedence: model data beats a random list, which beats numbered
// frames, and a still or slides come last. Finalize must have filled in the frame count before
// this runs.
void AnimationData::InferType()
{
    AnimationDef& def = mDef;
    if (!def.mGrannyModel.empty() || !def.mGrannyAnimation.empty())
    {
        def.mType = AnimationType::Model;
        Granny3D::LoadModelData(def.mGrannyModel);
        if (!def.mGrannyAnimation.empty())
            Granny3D::LoadAnimation(def.mGrannyAnimation);
        // Iterates by reference so that CreateMask receives the address of the record's own entry,
        // not of a copy that dies with each pass.
        for (const MaskData& mask : def.mMaskData)
            Granny3D::CreateMask(def.mGrannyModel, &mask);
        return;
    }
    if (!def.mRandom.empty())
    {
        def.mType = AnimationType::Random;
        return;
    }
    // A single frame still needs a numbered name when it has several angles or starts past 1: one
    // frame with 4 angles is named 0001 to 0004, and one frame starting at 5 is named 0005.
    bool multiFrame = def.mNumFrames > 1 || (def.mNumFrames == 1 && (def.mNumAngles > 1 || def.mStartFrame > 1));
    auto slideCount = static_cast<int64_t>(def.mSlides.size());
    // Slides count only if their number matches the frames: 3 frames with 3 slides go on to become
    // a Slide, while 5 frames with 3 slides become a Book and the slides are not used for names.
    if (multiFrame && (def.mSlides.empty() || slideCount != def.mNumFrames))
    {
        def.mType = AnimationType::Book;
        return;
    }
    if (def.mSlides.empty())
    {
        // A still needs updates only if something happens over time, here a duration or attached
        // effects.
        def.mType = HasDuration() || !def.mVisualFx.empty() ? AnimationType::Constant : AnimationType::ConstantNoUpdate;
        def.mEndFrame = 1;
        def.mNumFrames = 1;
        return;
    }
    def.mType = AnimationType::Slide;
    // Slides are numbered from 1 in BuildFrames, so the start is reset before the end is checked.
    // With 4 slides, start 2 and end 5, the count of 4 matches, but the end is reported because 1
    // + 4 - 1 is 4.
    def.mStartFrame = 1;
    VEL_CHECK(def.mNumFrames == 0 || def.mNumFrames == slideCount,
              "mDef.mNumFrames == 0 || mDef.mNumFrames == mDef.mSlides.size()", nullptr,
              "NumFrames (%d) does not match Slides count (%d) for %s", def.mNumFrames, static_cast<int>(slideCount),
              mName.c_str());
    def.mNumFrames = static_cast<int32_t>(std::min<int64_t>(slideCount, INT32_MAX));
    VEL_CHECK(def.mEndFrame == 0 || int64_t{def.mEndFrame} == int64_t{def.mStartFrame} + def.mNumFrames - 1,
              "mDef.mEndFrame == 0 || mDef.mEndFrame == ( mDef.mStartFrame + mDef.mNumFrames ) - 1", nullptr,
              "EndFrame (%d) != (StartFrame (%d) + NumFrames (%d)) - 1 for %s", def.mEndFrame, def.mStartFrame,
              def.mNumFrames, mName.c_str());
    // With the start at 1, the last frame equals the count; a mismatch reported above is thereby
    // overruled by the number of slides.
    def.mEndFrame = def.mNumFrames;
}

// Only reports; the record is left as it is, and Finalize goes on to build frames whatever the
// outcome.
void AnimationData::CheckTextureExists() const
{
    const AnimationDef& def = mDef;
    if (!ConfigOptions::CheckNonExistingTextures || def.mType == AnimationType::Random || def.mFilePath.empty() ||
        PathNamesEqual(def.mFilePath, kBlankInvisibleTexture))
        return;
    // Tested before the name is joined to the texture folder, so the disk is not probed for such a
    // path.
    if (LeavesTextureFolder(def.mFilePath.c_str()))
    {
        VEL_LOG(kLogError, "Animation %s has a texture path outside the texture folder: %s", mName.c_str(),
                def.mFilePath.c_str());
        VEL_ASSERT_FAIL_MSG("Animation %s has a texture path outside the texture folder: %s", mName.c_str(),
                            def.mFilePath.c_str());
        return;
    }
    // A content folder that stands on its own (copied without the source art beside it) has no
    // textures to compare against: the check is for the tree the art is made in.
    const std::string textures =
        PlatformFile::CombinePath(FileSystem::GetResourceDirectory(kResourceContent), "..\\Assets\\Textures");
    if (!FileSystem::IsDirectory(FileSystem::ResolveSystemPath(textures)))
        return;
    std::string name = def.mFilePath.c_str();
    // Numbered kinds have no file under the bare path, so the first number stands for the set: a
    // Book with path "Fx/Spark" is looked up as "Fx/Spark0001.png".
    if (def.mType == AnimationType::Book || def.mType == AnimationType::Slide)
        name += "0001";
    name = PlatformFile::ChangeExtension(name, ".png");
    std::string path = PlatformFile::CombinePath(textures, name);
    if (FileSystem::Exists(FileSystem::ResolveSystemPath(path)))
        return;
    VEL_LOG(kLogError, "Animation %s is trying to use %s which does not exist", mName.c_str(), path.c_str());
    VEL_ASSERT_FAIL_MSG("Animation %s is trying to use %s which does not exist", mName.c_str(), path.c_str());
}

// Lays the names out angle block after angle block, in the order GetAngleFrameIndex computes.
// Entries that already hold a name are kept, and the cache ends up with the same length as the
// names.
void AnimationData::BuildFrames()
{
    AnimationDef& def = mDef;
    size_t pathLength = strlen(def.mFilePath.c_str());
    // Must come before the copy into the fixed buffer. Clearing both lists keeps their lengths
    // equal, and later lookups fall back to the missing texture.
    if (pathLength > kMaxFilePathLength)
    {
        VEL_REPORT("filePathLength < 512 - 5", nullptr,
                   "File path too long: %s is longer than %d characters. Shorten it.", def.mFilePath.c_str(),
                   static_cast<int>(kMaxFilePathLength + 1));
        mFrames.clear();
        mFramesCache.clear();
        return;
    }
    char buffer[kFrameNameBufferSize];
    memcpy(buffer, def.mFilePath.c_str(), pathLength + 1);
    // Shared by the calls below, so a record with many numbers out of range is reported once while
    // each such frame gets the empty id.
    bool reported = false;
    switch (def.mType)
    {
    case AnimationType::Book:
    {
        VEL_CHECK(def.mEndFrame != 0, "(endFrame != 0)", nullptr);
        if (!FrameRangeFits(*this))
            break;
        mFrames.resize(static_cast<size_t>(def.mNumAngles) * static_cast<size_t>(def.mEndFrame - def.mStartFrame + 1));
        for (int32_t angle = 0; angle < def.mNumAngles; ++angle)
        {
            // The 64-bit counter lets the loop end even when the last frame is the largest 32-bit
            // value.
            for (int64_t frame = def.mStartFrame; frame <= def.mEndFrame; ++frame)
            {
                // The index steps by the length of the range, the number in the name by NumFrames.
                // With frames 1 to 4 and NumFrames 10, frame 1 of angle 1 sits at index 4 but is
                // named 0011.
                auto index = static_cast<size_t>(GetAngleFrameIndex(angle, static_cast<int32_t>(frame)));
                VEL_ASSERT(mFrames.size() > index);
                if (index < mFrames.size() && mFrames[index].empty())
                    mFrames[index] =
                        NumberedFrameName(buffer, pathLength, frame + int64_t{angle} * def.mNumFrames, *this, reported);
            }
        }
        break;
    }
    case AnimationType::Slide:
    {
        if (!FrameRangeFits(*this))
            break;
        mFrames.resize(static_cast<size_t>(def.mNumAngles) * static_cast<size_t>(def.mEndFrame - def.mStartFrame + 1));
        for (int32_t angle = 0; angle < def.mNumAngles; ++angle)
        {
            for (size_t slide = 0; slide < def.mSlides.size(); ++slide)
            {
                const std::string& slidePath = def.mSlides[slide].mFilePath;
                // A slide without a path of its own takes the numbered name of its position, so
                // the third slide becomes 0003 for the first angle.
                auto frame = static_cast<int32_t>(slide + 1);
                if (slidePath.empty())
                {
                    auto index = static_cast<size_t>(GetAngleFrameIndex(angle, frame));
                    VEL_ASSERT(mFrames.size() > index);
                    if (index < mFrames.size() && mFrames[index].empty())
                        mFrames[index] = NumberedFrameName(buffer, pathLength, frame + int64_t{angle} * def.mNumFrames,
                                                           *this, reported);
                }
                else
                {
                    VEL_ASSERT(mFrames.size() > slide);
                    if (slide < mFrames.size() && mFrames[slide].empty())
                        mFrames[slide] = HashGuid::InternString(slidePath);
                }
            }
        }
        break;
    }
    case AnimationType::Constant:
    case AnimationType::ConstantNoUpdate:
        // A still uses the path itself as its single name, without digits. Since the name is
        // appended, the list has to be empty beforehand.
        VEL_ASSERT(mFrames.empty());
        mFrames.push_back(def.mFilePath);
        break;
    default:
        break;
    }
    // Entry i of the cache belongs to name i. Kinds that build no names here pass through as well,
    // so the lengths agree for them too.
    mFramesCache.resize(mFrames.size());
}

// The frame is given in the record's own numbering, not from 0: with frames 5 to 8, frame 6 of
// angle 1 is 4 * 1 + 6 - 5 = 5. Nothing is checked here, so callers have to test the result
// against the list.
int32_t AnimationData::GetAngleFrameIndex(int32_t angleIndex, int32_t frame) const
{
    int64_t block = int64_t{mDef.mEndFrame} - mDef.mStartFrame + 1;
    return static_cast<int32_t>(block * angleIndex + frame - mDef.mStartFrame);
}

int32_t AnimationData::GetAngleIndex(float angle) const
{
    int32_t count = mDef.mNumAngles;
    if (count <= 1)
        return 0;
    float sector = kTwoPi / static_cast<float>(count);
    // Half a sector is added so that each block is centred on its direction. With 8 angles a
    // sector is about 0.785, and without offsets an angle of 1.5 gives (1.5 + 0.393) / 0.785,
    // about 2.41, hence block 2.
    float half = sector / 2.0f;
    if (mDef.mUseIsometricAngle)
        angle = IsoUnprojectAngle(angle);
    // Added in 64 bits so that a large offset from data cannot overflow the sum.
    int64_t sum = int64_t{TruncateToInt32((angle - mDef.mAngleNumAngleOffset + half) / sector)} + mDef.mAngleNumOffset;
    int32_t index = WrapInt(static_cast<int32_t>(sum), 0, count - 1);
    // Blocks strictly between one quarter and three quarters are reflected onto the other half, so
    // those directions reuse its frames. With 8 angles, 3 becomes 1, 4 becomes 0 and 5 becomes 7,
    // while 2 and 6 stay.
    if (mDef.mMirror && count / 4 < index && index < 3 * count / 4)
    {
        int32_t halfCount = count / 2;
        index = index <= halfCount ? halfCount - index : count - (index - halfCount);
    }
    return index;
}

HashGuid AnimationData::GetFrameName(int32_t frameIndex) const
{
    // As an unsigned value a negative index becomes very large, so one comparison covers both
    // ends.
    if (static_cast<uint32_t>(frameIndex) < mFrames.size())
        return mFrames[static_cast<uint32_t>(frameIndex)];
    VEL_ASSERT_FAIL_MSG("Asking for non-existent frameNum");
    return GameAssetManager::MISSING_TEXTURE_GUID;
}

// The quiet twin of GetFrameName: an index outside the list gives the same fallback, but without a
// report.
HashGuid AnimationData::TryGetFrameName(int32_t frameIndex) const
{
    if (static_cast<uint32_t>(frameIndex) < mFrames.size())
        return mFrames[static_cast<uint32_t>(frameIndex)];
    return GameAssetManager::MISSING_TEXTURE_GUID;
}

TextureHandle AnimationData::GetFrameTexture(int32_t frameIndex)
{
    GameAssetManager* assets = GameAssetManager::sInstance;
    if (static_cast<uint32_t>(frameIndex) >= mFramesCache.size())
    {
        VEL_REPORT("frameIndex < mFramesCache.size()", nullptr, "Frame %d of %s is outside its %zu frames", frameIndex,
                   mName.c_str(), mFramesCache.size());
        return assets != nullptr ? assets->FindTextureHandle(GameAssetManager::MISSING_TEXTURE_GUID) : TextureHandle();
    }
    TextureHandle& entry = mFramesCache[static_cast<uint32_t>(frameIndex)];
    // Read once into a local, so that the test and the returned value agree even if another thread
    // stores a handle in between.
    TextureHandle cached = LoadCachedHandle(entry);
    if (cached.IsValid() || assets == nullptr)
        return cached;
    TextureHandle handle = assets->GetTexture(GetFrameName(frameIndex), mName.c_str());
    // The missing texture is handed out but not remembered, so the next call asks the manager
    // again and can pick up a texture that has arrived since.
    if (!assets->IsMissingTexture(handle))
        StoreCachedHandle(entry, handle);
    return handle;
}

TextureHandle AnimationData::GetStartFrameTexture()
{
    return GetFrameTexture(mDef.mStartFrame);
}

// Drops the cached handles and looks each one up again by name. These are plain writes and the
// assignment may move the storage, so no other thread may use the cache meanwhile.
void AnimationData::RefreshFramesCache()
{
    if (!mDef.mVideoTexture.empty())
        return;
    mFramesCache.assign(mFrames.size(), TextureHandle());
    GameAssetManager* assets = GameAssetManager::sInstance;
    if (assets == nullptr)
        return;
    for (size_t i = 0; i < mFrames.size(); ++i)
        mFramesCache[i] = assets->FindTextureHandle(mFrames[i]);
}

bool AnimationData::CheckFramesCached() const
{
    if (mFramesCached)
        return true;
    // A record without frames does not count as cached, although the test below would hold for an
    // empty list.
    if (mFramesCache.empty() || mFramesCache.size() != mFrames.size())
        return false;
    return std::all_of(mFramesCache.begin(), mFramesCache.end(),
                       [](const TextureHandle& entry) { return LoadCachedHandle(entry).IsValid(); });
}

// Remembers a positive answer so that later checks skip the walk over the entries. A negative one
// is not remembered, and the next call looks again.
bool AnimationData::UpdateFramesCached()
{
    if (CheckFramesCached())
        mFramesCached = true;
    return mFramesCached;
}

bool AnimationData::HasPlaySpeed() const
{
    // Negative speeds count as well, whereas HasDuration accepts only positive values.
    return mDef.mPlaySpeed != 0.0f || mDef.mRandomPlaySpeedMin != 0.0f || mDef.mRandomPlaySpeedMax != 0.0f;
}

// InferType uses this to decide whether a still needs updates; one of the four values is enough.
bool AnimationData::HasDuration() const
{
    return mDef.mDuration > 0.0f || mDef.mDurationFrames >= 1 || mDef.mRandomDurationMin > 0.0f ||
           mDef.mRandomDurationMax > 0.0f;
}

Vector2 AnimationData::GetOffset() const
{
    return Vector2(mDef.mOffsetX, mDef.mOffsetY);
}

Vector2 AnimationData::GetOrigin() const
{
    return Vector2(mDef.mOriginX, mDef.mOriginY);
}

void AnimationData::RegisterGrannyModel(HashGuid model)
{
    if (model.empty())
        return;
    // A name passes if it was registered before or has a path. The assignment replaces an earlier
    // use, so the last registration decides. An unknown name gets no entry and is therefore
    // reported again on each call.
    if (GameDataManager::sGrannyFileUsage.count(model) != 0 || HasModelPath(model))
        GameDataManager::sGrannyFileUsage[model] = GrannyFileUsage::LoadedModel;
    else
        ReportMissingModelFile(model);
}

void AnimationData::RegisterGrannyAnimation(HashGuid animation)
{
    if (animation.empty())
        return;
    if (GameDataManager::sGrannyFileUsage.count(animation) != 0 || HasModelPath(animation))
        GameDataManager::sGrannyFileUsage[animation] = GrannyFileUsage::NamedByAnimation;
    else
        ReportMissingModelFile(animation);
}

}  // namespace vel
