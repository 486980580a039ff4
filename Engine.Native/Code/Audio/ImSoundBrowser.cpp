/*
 * Keeps a fixed array of tree nodes, a developer socket and one browser object that share a
 * selection. Update polls the socket, and a play request passes through HandleMessage to SelectCue
 * and PlayCue; clicks in the window end in PlayCue too. Draw runs DrawControls first, and its
 * result tells DrawTree whether to evaluate the filter again or reuse the marks left in the nodes.
 * The tree is built by Draw once audio is ready. After a first attempt to create the socket,
 * CloseChannel has to run before Update makes another.
 */
#include "Code/Audio/ImSoundBrowser.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioZone.h"
#include "Code/Audio/SoundBrowserChannel.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Linux/Code/Clipboard.h"
#include "Platform/Os/Log.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vel
{

// Static because the free function MatchesFilter reads it. Changing it must come with a new filter
// pass, as the radio buttons in DrawControls do.
int32_t ImSoundBrowser::sSearchMode = 0;

namespace
{

constexpr const char* kPlayPrefix = "Play: ";
constexpr const char* kVoicePrefix = "/VO/";
constexpr const char* kMusicPrefix = "/Music";
constexpr uint32_t kLoadAllAudioWarningColour = 0xFFBB1E10u;
constexpr int32_t kSearchByCueName = 0;
constexpr int32_t kSearchByText = 1;
// A fraction of the window width: in a window 1000 pixels wide the button starts at 850.
constexpr float kLoadDevBankColumn = 0.85f;
constexpr float kMusicSectionWidth = 100.0f;
constexpr int kControlRows = 4;

// Allocated with the first node and reused by each later BuildCueTree.
CueNode* sCueNodes = nullptr;
// Also the index of the next free node. Zero means that no tree exists, which makes Draw build
// one.
uint32_t sNodesCreated = 0;

// -1 while no socket is open. CloseChannel removes the socket file only when one is, so a file
// that belongs to another running game stays.
int sSlotFd = -1;
// Says that creation was tried, not that it succeeded: after a failure Update does not try again
// until CloseChannel resets it.
bool sSlotCreated = false;
// The channel is polled every frame: that it has nothing is logged once, until a message comes.
bool sQuietLogged = false;
// Kept so that CloseChannel unlinks the same path that was bound.
std::string sSlotPath;

// Changes only A to Z; bytes from 0x80 up, such as those of UTF-8 text, pass through unchanged.
unsigned char LowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    // Equal lengths are needed before the loop, which indexes both strings with one counter.
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (LowerAscii(static_cast<unsigned char>(a[i])) != LowerAscii(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void SetNodeName(CueNode& node, std::string_view name)
{
    // Longer names are cut to 87 characters, which leaves the last byte of mName for the
    // terminator.
    const size_t length = std::min(name.size(), CueNode::kNameSize - 1);
    std::memcpy(node.mName, name.data(), length);
    node.mName[length] = '\0';
}

// The child of `parent` named `segment` (cut as node names are), else a new last child.
CueNode* FindOrAddChild(CueNode& parent, std::string_view segment)
{
    // Stored names are cut, so the search must use the cut form too; otherwise a long segment
    // would never be found again and each name would add another node. Segments that agree in
    // their first 87 characters share one node.
    const std::string_view cut = segment.substr(0, CueNode::kNameSize - 1);
    for (CueNode* child = parent.mFirstChild; child != nullptr; child = child->mNextSibling)
    {
        if (cut == child->mName)
            return child;
    }
    CueNode* child = parent.AddChild();
    if (child != nullptr)
        SetNodeName(*child, cut);
    return child;
}

// Places one name: its segments as inner nodes, the full name as a leaf. False when the array is
// full.
bool PlaceCueName(CueNode& root, const std::string& name)
{
    CueNode* current = &root;
    // Only the first underscore splits. In "/VO/Tessaly_0001_b" it is at 11, so the loop cuts "VO"
    // at 3 and "Tessaly" at 11 and passes over the second underscore.
    const size_t firstUnderscore = name.find('_');
    // Starting at 1 keeps the leading '/' from producing an empty segment.
    size_t segmentStart = 1;
    for (size_t i = 1; i < name.size(); ++i)
    {
        if (name[i] != '/' && i != firstUnderscore)
            continue;
        current = FindOrAddChild(*current, std::string_view(name).substr(segmentStart, i - segmentStart));
        if (current == nullptr)
            return false;
        segmentStart = i + 1;
    }
    // Leaves are added without a search, so a name listed twice gets two leaves.
    CueNode* leaf = current->AddChild();
    if (leaf == nullptr)
        return false;
    SetNodeName(*leaf, name);
    return true;
}

// The first node below `inner` whose name matches the filter or is the selection.
CueNode* FindMatchBelow(const CueNode& inner, const char* filter, const std::string& selection)
{
    // A depth-first walk with its own stack: the sibling is pushed before the child, so the child
    // comes off first. Neither `inner` nor its siblings are tested.
    std::vector<CueNode*> pending;
    if (inner.mFirstChild != nullptr)
        pending.push_back(inner.mFirstChild);
    while (!pending.empty())
    {
        CueNode* node = pending.back();
        pending.pop_back();
        // The selection counts as a match, so its branch stays visible under a filter that it does
        // not fit.
        if (MatchesFilter(node->mName, filter) || (!selection.empty() && EqualsIgnoringCase(selection, node->mName)))
            return node;
        if (node->mNextSibling != nullptr)
            pending.push_back(node->mNextSibling);
        if (node->mFirstChild != nullptr)
            pending.push_back(node->mFirstChild);
    }
    return nullptr;
}

bool HasUnsafePathPart(const std::string& name)
{
    // Finds ".." anywhere, so a name such as "/Music/a..b" is refused as well.
    return name.find('\\') != std::string::npos || name.find("..") != std::string::npos;
}

}  // namespace

CueNode* CreateNode()
{
    if (sCueNodes == nullptr)
        sCueNodes = new CueNode[MAX_CUE_NODES];
    if (sNodesCreated >= MAX_CUE_NODES)
    {
        VEL_REPORT("s_nodesCreated < MAX_CUE_NODES", nullptr);
        return nullptr;
    }
    CueNode* node = &sCueNodes[sNodesCreated++];
    *node = CueNode{nullptr, nullptr, 0, false, {}};
    return node;
}

CueNode* CueNode::AddChild()
{
    // Further children go through the first child, whose depth AddSibling copies.
    if (mFirstChild != nullptr)
        return mFirstChild->AddSibling();
    CueNode* child = CreateNode();
    if (child == nullptr)
        return nullptr;
    // The root has depth 0, so "VO" gets 1, "Tessaly" 2 and the leaf "/VO/Tessaly_0001" 3.
    // DrawTree relies on these values to close its tree levels.
    child->mDepth = static_cast<uint8_t>(mDepth + 1);
    mFirstChild = child;
    return child;
}

CueNode* CueNode::AddSibling()
{
    // Walks the whole chain, so the cost grows with the number of siblings. Appending at the end
    // keeps the sorted order of the names.
    CueNode* last = this;
    while (last->mNextSibling != nullptr)
        last = last->mNextSibling;
    // Nothing is linked until the node exists, so a full array leaves the chain as it was.
    CueNode* sibling = CreateNode();
    if (sibling == nullptr)
        return nullptr;
    sibling->mDepth = mDepth;
    last->mNextSibling = sibling;
    return sibling;
}

CueNode* BuildCueTree(std::vector<std::string> names)
{
    {
        // The inner block ends this zone after the sort, so sorting and building are timed apart.
        VEL_AUDIO_ZONE(zone, "Sort GetAllCueNames");
        std::sort(names.begin(), names.end());
    }
    VEL_AUDIO_ZONE(zone, "Build CueNodeGraph");
    // Hands the same nodes out again: pointers into an earlier tree now refer to new content. With
    // the count at zero the root always fits.
    sNodesCreated = 0;
    CueNode* root = CreateNode();
    SetNodeName(*root, "Root");
    for (const std::string& name : names)
    {
        // A full array leaves the remaining names out rather than place a node beyond it.
        if (!PlaceCueName(*root, name))
            break;
    }
    return root;
}

CueNode* GetCueTreeRoot()
{
    return sNodesCreated > 0 ? &sCueNodes[0] : nullptr;
}

uint32_t GetCueNodesCreated()
{
    return sNodesCreated;
}

bool ContainsIgnoringCase(const char* text, const char* part)
{
    const auto first = LowerAscii(static_cast<unsigned char>(part[0]));
    if (first == '\0')
        return true;
    for (; *text != '\0'; ++text)
    {
        if (LowerAscii(static_cast<unsigned char>(*text)) != first)
            continue;
        // Example: for "Tessaly" and "SAL" the s at 2 fails against the next s, then the s at 3 is
        // followed by a and l, so the part is found. The terminator of `text` differs from any
        // character left in `part`, which stops the loop at the end of the text.
        size_t i = 1;
        while (part[i] != '\0' &&
               LowerAscii(static_cast<unsigned char>(text[i])) == LowerAscii(static_cast<unsigned char>(part[i])))
            ++i;
        if (part[i] == '\0')
            return true;
    }
    return false;
}

bool MatchesFilter(const char* name, const char* filter)
{
    if (ImSoundBrowser::sSearchMode == kSearchByCueName)
        return ContainsIgnoringCase(name, filter);
    if (ImSoundBrowser::sSearchMode != kSearchByText ||
        std::strncmp(name, kVoicePrefix, std::strlen(kVoicePrefix)) != 0)
        return false;
    // The lookup uses the name without its prefix: "/VO/Tessaly_0001" asks for "Tessaly_0001".
    // Null counts as no match. Inner nodes hold bare segments without the prefix, so in this mode
    // only leaves can match.
    const char* text = GameDataManager::GetDisplayName(name + std::strlen(kVoicePrefix));
    return text != nullptr && ContainsIgnoringCase(text, filter);
}

bool CreateSoundBrowserMailslot()
{
    sSlotPath = SoundBrowserChannel::GetSocketPath(true);
    if (sSlotPath.empty())
    {
        VEL_LOG(kLogWarning, "CreateMailslot failed with %d", ENOENT);
        return false;
    }
    // Non-blocking, since the socket is polled every frame and a wait would stall the game.
    const int socketFd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
    {
        VEL_LOG(kLogWarning, "CreateMailslot failed with %d", errno);
        return false;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // GetSocketPath returns no path that is too long for sun_path, so the copy with its terminator
    // fits.
    std::memcpy(address.sun_path, sSlotPath.c_str(), sSlotPath.size() + 1);
    // A socket left by a game that ended without its shutdown refuses connections: replace it.
    // One that answers belongs to a running game and is left alone.
    struct stat status = {};
    if (lstat(sSlotPath.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
    {
        const int probe = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Connecting a datagram socket only shows whether a receiver is bound there; it delivers
        // no message to the other game.
        const bool answered =
            probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        if (probe >= 0)
            close(probe);
        if (!answered)
            unlink(sSlotPath.c_str());
    }
    // Masking 0177 leaves mode 0600 for the socket file that bind creates. The mask applies to the
    // whole process, so it is put back right after.
    const mode_t savedMask = umask(0177);
    const int bound = bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Saved at once, before later calls can change errno.
    const int bindError = errno;
    umask(savedMask);
    if (bound != 0)
    {
        VEL_LOG(kLogWarning, "CreateMailslot failed with %d", bindError);
        close(socketFd);
        return false;
    }
    sSlotFd = socketFd;
    return true;
}

bool ReadSlot()
{
    if (sSlotFd < 0)
    {
        if (!sQuietLogged)
            VEL_LOG(kLogDebug, "GetMailslotInfo failed with %d.", EBADF);
        sQuietLogged = true;
        return false;
    }
    // One byte more than the longest message tells a message that was cut from one that fits.
    char buffer[SoundBrowserChannel::kMaxMessageBytes + 1];
    bool first = true;
    for (;;)
    {
        // MSG_TRUNC makes recv return the full length of the datagram even when the buffer is
        // shorter: 3000 bytes sent give 3000, while only 1025 are in the buffer. The result must
        // therefore pass the size test below before it is used as a length.
        const ssize_t received = recv(sSlotFd, buffer, sizeof(buffer), MSG_DONTWAIT | MSG_TRUNC);
        if (received < 0)
        {
            // An empty queue is the normal way out of the loop.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            VEL_LOG(kLogError, "ImSoundBrowser ReadSlot(): ReadFile failed with %d.\n", errno);
            return false;
        }
        if (first && static_cast<size_t>(received) > SoundBrowserChannel::kMaxMessageBytes)
            VEL_LOG(kLogError, "ImSoundBrowser ReadSlot(): a message of %zd bytes is dropped", received);
        else if (first)
            ImSoundBrowser::Instance().HandleMessage(buffer, static_cast<size_t>(received),
                                                     AudioManager::GetAllCueNames());
        // Set after an oversized message too, so the one behind it is read but not acted on in
        // this poll.
        first = false;
    }
    if (first && !sQuietLogged)
        VEL_LOG(kLogDebug, "Waiting for a message...");
    sQuietLogged = first;
    return true;
}

void AudioManager::UpdateSoundBrowser()
{
    ImSoundBrowser::Instance().Update();
}

ImSoundBrowser& ImSoundBrowser::Instance()
{
    static ImSoundBrowser sBrowser;
    return sBrowser;
}

void ImSoundBrowser::CloseChannel()
{
    if (sSlotFd >= 0)
    {
        close(sSlotFd);
        unlink(sSlotPath.c_str());
    }
    sSlotFd = -1;
    sSlotCreated = false;
    sQuietLogged = false;
}

void ImSoundBrowser::Update()
{
    if (!sSlotCreated)
    {
        CreateSoundBrowserMailslot();
        sSlotCreated = true;
    }
    ReadSlot();
}

void ImSoundBrowser::HandleMessage(const char* data, size_t size, const std::vector<std::string>& cueNames)
{
    const std::string text(data, strnlen(data, size));
    // The prefix may stand anywhere: "x Play: /Music/A" asks for "/Music/A". Text without it is
    // dropped with no log line.
    const size_t play = text.find(kPlayPrefix);
    if (play == std::string::npos)
        return;
    const std::string name = text.substr(play + std::strlen(kPlayPrefix));
    // The name must equal a listed cue exactly, including case; a trailing line break is enough to
    // make it fail.
    if (HasUnsafePathPart(name) || std::find(cueNames.begin(), cueNames.end(), name) == cueNames.end())
    {
        VEL_LOG(kLogWarning, "ImSoundBrowser: ignored a request to play \"%s\", which is no cue", name.c_str());
        return;
    }
    SelectCue(name);
    PlayCue(name);
}

void ImSoundBrowser::SelectCue(const std::string& name)
{
    mSelection = name;
    // The next DrawControls takes this up: it asks for a scroll to the row and a new filter pass,
    // then clears the flag.
    mExternalSelection = true;
}

void ImSoundBrowser::PlayCue(const std::string& name)
{
    // The selection can be an inner node, whose name, such as "Tessaly", has no leading '/'.
    // Nothing is played for it, and a cue already playing goes on.
    if (name.empty() || name[0] != '/')
        return;
    // The id starts at 0, so the first call comes through here too; StopCue then acts on the
    // channel only if a solo is active.
    if (mPlayingChannelId >= 0)
        StopCue();
    mPlayingChannelId = SoundCue(nullptr, HashGuid::InternString(name)).PlayForSoundBrowser();
    // Only the start is compared, so "/Music/Theme" qualifies. The values go to the new channel
    // and so must follow the play call; a box ticked while music plays takes effect with the next
    // play.
    if (name.compare(0, std::strlen(kMusicPrefix), kMusicPrefix) == 0)
    {
        if (mStemVocals)
        {
            AudioManager::SetSoundCueValue(mPlayingChannelId, "Vocals", 1.0f);
            AudioManager::SetSoundCueValue(mPlayingChannelId, "Vocals2", 1.0f);
        }
        if (mStemGuitar)
            AudioManager::SetSoundCueValue(mPlayingChannelId, "Guitar", 1.0f);
        if (mStemBass)
            AudioManager::SetSoundCueValue(mPlayingChannelId, "Bass", 1.0f);
        if (mStemDrums)
            AudioManager::SetSoundCueValue(mPlayingChannelId, "Drums", 1.0f);
        AudioManager::SetSoundCueValue(mPlayingChannelId, "Section", static_cast<float>(mMusicSection));
    }
    // Without a started channel there is nothing to solo, and the game's sound is left as it is.
    if (mPlayingChannelId > 0)
    {
        // Heard alone, also while the game is paused.
        AudioManager::ResumeAllGameSound();
        AudioManager::SoloChannel(mPlayingChannelId);
    }
}

void ImSoundBrowser::StopCue()
{
    // With no solo active the channel is not stopped, only its id is forgotten.
    if (AudioManager::IsSoloActive())
    {
        AudioManager::StopSound(mPlayingChannelId, false);
        AudioManager::EndSolo();
    }
    mPlayingChannelId = -1;
}

bool ImSoundBrowser::IsSelected(const char* name) const
{
    return !mSelection.empty() && EqualsIgnoringCase(mSelection, name);
}

void ImSoundBrowser::Draw()
{
    VEL_AUDIO_ZONE(zone, "ImSoundBrowser Draw");
    ImGui::PushID(this);
    bool collapseAll = false;
    // Has to run before DrawTree: it handles this frame's input and clears the old marks when the
    // filter changed.
    const bool refilter = DrawControls(collapseAll);
    ImGui::Separator();
    if (!ConfigOptions::LoadAllAudio)
        ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(kLoadAllAudioWarningColour),
                           "LoadAllAudio is off. Some VO cues may be missing.");
    ImGui::BeginChild("pane");
    // Names are asked for only once audio is ready. A count above zero keeps the tree from being
    // rebuilt in each frame.
    if (AudioManager::IsReady() && sNodesCreated == 0)
        BuildCueTree(AudioManager::GetAllCueNames());
    DrawTree(refilter, collapseAll);
    ImGui::EndChild();
    ImGui::PopID();
}

bool ImSoundBrowser::DrawControls(bool& collapseAll)
{
    bool refilter = false;
    ImGui::BeginChild("ImSoundBrowser Controls", ImVec2(0.0f, ImGui::GetFrameHeightWithSpacing() * kControlRows));
    ImGui::TextUnformatted("Filter:");
    ImGui::SameLine();
    // InputText answers true in a frame where the text was edited, so typing triggers the costly
    // filter pass and idle frames do not.
    refilter |= ImGui::InputText("###filter", mFilter, sizeof(mFilter));
    ImGui::SameLine();
    if (ImGui::SmallButton("Clear Filter"))
    {
        mFilter[0] = '\0';
        refilter = true;
        mScrollToSelection = true;
    }
    ImGui::TextUnformatted("Search for: ");
    ImGui::SameLine();
    if (ImGui::RadioButton("Cue Name", sSearchMode == kSearchByCueName))
    {
        sSearchMode = kSearchByCueName;
        refilter = true;
    }
    ImGui::SameLine();
    if (ImGui::RadioButton("Text", sSearchMode == kSearchByText))
    {
        sSearchMode = kSearchByText;
        refilter = true;
    }
    if (ImGui::Button("Play"))
        PlayCue(mSelection);
    ImGui::SameLine();
    if (ImGui::Button("Stop"))
        StopCue();
    ImGui::SameLine();
    if (ImGui::Button("Copy Cue"))
        CopyTextToClipboard(mSelection.c_str());
    ImGui::SameLine();
    collapseAll = ImGui::Button("Collapse All");
    if (!mSelection.empty())
    {
        ImGui::SameLine();
        if (ImGui::Button("Clear Selection"))
        {
            mSelection.clear();
            refilter = true;
        }
        ImGui::SameLine();
        if (ImGui::Button("Zoom to Selection"))
            mScrollToSelection = true;
        // Reads the flag before it is cleared below; moving the reset above this block would lose
        // the scroll to a cue chosen from outside.
        if (mExternalSelection)
            mScrollToSelection = true;
    }
    ImGui::SameLine(ImGui::GetWindowWidth() * kLoadDevBankColumn);
    if (ImGui::Button("Load DEV bank"))
        AudioManager::LoadBank("_DEV", PackageGroup::Base);
    if (mExternalSelection)
    {
        refilter = true;
        mExternalSelection = false;
    }
    ImGui::Checkbox("Vocals", &mStemVocals);
    ImGui::SameLine();
    ImGui::Checkbox("Keys", &mStemKeys);
    ImGui::SameLine();
    ImGui::Checkbox("Drums", &mStemDrums);
    ImGui::SameLine();
    ImGui::Checkbox("Bass", &mStemBass);
    ImGui::SameLine();
    ImGui::Checkbox("Guitar", &mStemGuitar);
    ImGui::SetNextItemWidth(kMusicSectionWidth);
    ImGui::InputInt("Music Section", &mMusicSection, 1, 100);
    ImGui::EndChild();
    if (refilter)
    {
        // DrawTree only ever sets the marks of inner nodes and does not visit the children of
        // closed ones, so marks of the former filter would linger without this.
        for (uint32_t i = 0; i < sNodesCreated; ++i)
            sCueNodes[i].mMatched = false;
    }
    return refilter;
}

void ImSoundBrowser::DrawTree(bool refilter, bool collapseAll)
{
    VEL_AUDIO_ZONE(zone, "DFS");
    const CueNode* root = GetCueTreeRoot();
    if (!AudioManager::IsReady() || root == nullptr || root->mFirstChild == nullptr)
    {
        ImGui::TextUnformatted("Loading Audio...");
        return;
    }
    const bool filterActive = mFilter[0] != '\0';
    std::vector<CueNode*> stack;
    stack.push_back(root->mFirstChild);
    // The depth of the level being drawn; depth - 1 is the number of ImGui tree levels still to be
    // closed with TreePop.
    int32_t depth = 1;
    while (!stack.empty())
    {
        CueNode* node = stack.back();
        stack.pop_back();
        bool open = false;
        ImGui::PushID(node);
        if (node->mFirstChild == nullptr)
        {
            if (refilter)
                node->mMatched = MatchesFilter(node->mName, mFilter);
            else if (!filterActive)
                node->mMatched = true;
            DrawLeafNode(node->mName, node->mMatched, filterActive);
        }
        else if (refilter && filterActive)
        {
            VEL_AUDIO_ZONE(filterZone, "DFS: Internal Node Filtering");
            // An inner node is shown only when something below it matches, so the whole branch may
            // be searched. This happens just on a refilter; other frames use the marks.
            if (CueNode* found = FindMatchBelow(*node, mFilter, mSelection))
            {
                node->mMatched = true;
                // Marks the hit as well, so it is known as a match in later frames even if this
                // branch is collapsed now and the walk does not reach it.
                found->mMatched = true;
                // Opens the branch to show its matches, and so that the walk goes on to evaluate
                // the leaves inside. It must precede the tree node it applies to.
                ImGui::SetNextItemOpen(!collapseAll);
                open = DrawInnerNode(*node);
            }
        }
        else
        {
            if (collapseAll)
                ImGui::SetNextItemOpen(false);
            const bool skipped = filterActive && !node->mMatched;
            // Rows in closed branches are not submitted and cannot be scrolled to, so nodes are
            // opened until the selected row is found. Coming after the collapse request, this one
            // wins.
            if (!filterActive && mScrollToSelection)
                ImGui::SetNextItemOpen(true);
            if (!skipped)
                open = DrawInnerNode(*node);
        }
        ImGui::PopID();
        // The sibling goes beneath the child on the stack, so an open node's children are drawn
        // before its next sibling. Children of a closed or skipped node are not visited.
        if (node->mNextSibling != nullptr)
            stack.push_back(node->mNextSibling);
        if (open && node->mFirstChild != nullptr)
        {
            stack.push_back(node->mFirstChild);
            ++depth;
        }
        // Closes the levels that the walk has left. After the last leaf at depth 3, a next node at
        // depth 1 takes depth from 3 to 1 with two TreePop calls; a next node at depth 3 needs
        // none.
        while (!stack.empty() && stack.back()->mDepth < depth)
        {
            --depth;
            ImGui::TreePop();
        }
    }
    // An empty stack ends the loop above early, so levels still open after the last node are
    // closed here.
    for (; depth > 1; --depth)
        ImGui::TreePop();
    VEL_CHECK(depth == 1, "depth == 1", nullptr);
}

bool ImSoundBrowser::DrawInnerNode(const CueNode& node)
{
    const bool selected = IsSelected(node.mName);
    const bool open = ImGui::TreeNodeEx(node.mName, selected ? ImGuiTreeNodeFlags_Selected : 0);
    ScrollToRowWhenSelected(selected);
    if (ImGui::IsItemClicked())
        mSelection = node.mName;
    return open;
}

void ImSoundBrowser::DrawLeafNode(const char* name, bool matched, bool filterActive)
{
    VEL_AUDIO_ZONE(zone, "ImSoundBrowser DrawLeafNode");
    const bool selected = IsSelected(name);
    // The selected row stays visible even when the filter excludes it.
    if (filterActive && !selected && !matched)
        return;
    ImGui::Indent();
    if (ImGui::Selectable(name, selected))
    {
        mSelection = name;
        // `selected` was read before this click, so the first click selects the cue and a click on
        // the selected row plays it.
        if (selected)
            PlayCue(name);
    }
    ScrollToRowWhenSelected(selected);
    if (const char* text = SubtitleDisplay::GetCueText(name))
    {
        ImGui::SameLine();
        ImGui::TextUnformatted(text);
    }
    ImGui::Unindent();
}

void ImSoundBrowser::ScrollToRowWhenSelected(bool selected)
{
    // Works on the item submitted last, so callers run it right after the row and before they draw
    // anything else.
    if (!selected || !mScrollToSelection)
        return;
    // Repeats every frame until the row is in view.
    const bool clipped =
        ImGui::IsClippedEx(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), ImGui::GetItemID());
    ImGui::SetWindowFocus();
    // 0.5 puts the row in the middle of the pane.
    ImGui::SetScrollHereY(0.5f);
    mScrollToSelection = clipped;
}

}  // namespace vel
