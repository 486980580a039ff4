#pragma once
// ImSoundBrowser: the developer tool that shows every cue name of the loaded banks as a tree,
// filters it by cue name or by the text of voice lines, and plays the selected cue soloed (heard
// alone, even while the game is paused), with optional music stems. It is drawn in the "Sound
// Browser" tab of the audio debug window, and the audio update polls its developer channel
// (SoundBrowserChannel.h), through which an outside tool selects and plays a cue.
//
// The cue tree is built once, in the first drawing after audio became Ready, from one array of
// MAX_CUE_NODES nodes that is never freed; names beyond the array's end are left out of the tree.
// Leaves carry full cue names, inner nodes one segment of a name: a name is cut at each '/' after
// its first character and at its first '_', so "/VO/Tessaly_0001" lies under "VO" and "Tessaly".
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

constexpr uint32_t MAX_CUE_NODES = 30000;

struct CueNode
{
    static constexpr size_t kNameSize = 88;  // 87 characters and the terminator

    // A new last child one level deeper; null when the node array is full.
    CueNode* AddChild();
    // A new node after the last sibling, at the same depth; null when the node array is full.
    CueNode* AddSibling();

    CueNode* mNextSibling;
    CueNode* mFirstChild;
    uint8_t mDepth;
    bool mMatched;
    char mName[kNameSize];
};
static_assert(sizeof(CueNode) == 112);

// The next free node with every field cleared; null (reported) when all MAX_CUE_NODES are in use.
CueNode* CreateNode();
// Builds the tree again from `names`, sorted here, and answers its root (null when none fits).
CueNode* BuildCueTree(std::vector<std::string> names);
// The root while a tree is built, else null.
CueNode* GetCueTreeRoot();
uint32_t GetCueNodesCreated();
// Whether the name matches the filter in the current search mode (ImSoundBrowser::sSearchMode):
// 0 finds the filter in the name, 1 in the display text of a "/VO/" line, ignoring ASCII case.
bool MatchesFilter(const char* name, const char* filter);
// Whether `text` holds `part`, ignoring ASCII case; an empty part is found everywhere.
bool ContainsIgnoringCase(const char* text, const char* part);

// The developer channel, created on the first poll (or at the first poll after a Shutdown).
bool CreateSoundBrowserMailslot();
// One poll: reads every waiting message and acts on the first. False on a failure.
bool ReadSlot();

class ImSoundBrowser
{
public:
    static constexpr size_t kFilterSize = 256;

    static ImSoundBrowser& Instance();

    // Creates the channel on the first call, then polls it.
    void Update();
    void Draw();
    void DrawLeafNode(const char* name, bool matched, bool filterActive);
    // Plays a cue name (one beginning with '/') soloed, after stopping the cue last played.
    void PlayCue(const std::string& name);
    void StopCue();
    void SelectCue(const std::string& name);
    // One message of the developer channel: "Play: <cue>" selects and plays the cue when
    // `cueNames` lists it and it holds no '\' and no ".."; anything else is logged and ignored.
    // The text ends at its first zero byte or after `size` bytes.
    void HandleMessage(const char* data, size_t size, const std::vector<std::string>& cueNames);
    // Closes the developer channel and removes its socket (audio shutdown).
    static void CloseChannel();

    static int32_t sSearchMode;  // 0: by cue name, 1: by voice-line text

    bool mScrollToSelection = false;
    bool mStemVocals = false;
    bool mStemKeys = false;
    bool mStemDrums = false;
    bool mStemBass = false;
    bool mStemGuitar = false;
    int32_t mPlayingChannelId = 0;
    int32_t mMusicSection = 0;
    std::string mSelection;
    char mFilter[kFilterSize] = {};
    bool mExternalSelection = false;

private:
    // The controls' child region; true when the filter must be evaluated again this frame.
    bool DrawControls(bool& collapseAll);
    void DrawTree(bool refilter, bool collapseAll);
    // One inner node as an ImGui tree node; true when it is drawn open.
    bool DrawInnerNode(const CueNode& node);
    bool IsSelected(const char* name) const;
    void ScrollToRowWhenSelected(bool selected);
};

}  // namespace vel
