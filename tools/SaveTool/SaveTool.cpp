// Drives the save device on a folder, as the game's saves do, to show its backups, its crash safety
// and its reading of damaged files from the command line.
//   SaveTool save ROOT FILE --bytes N [--seed S] [--count C] [--backup-count K] [--limit-bytes L]
//   SaveTool hammer ROOT FILE --bytes N
//   SaveTool check ROOT FILE
//   SaveTool restore ROOT FILE
//   SaveTool list ROOT PATTERN
//   SaveTool marker ROOT NAME FLAG
// ROOT is the save folder of one initialised device. A saved file is a save of this version: a
// checksummed container whose payload is N bytes, the save version word and then byte i (from 4 on)
// being (i * 31 + S) mod 251 for the seed S (1 to 9). "save" saves it C
// times with the seeds S, S + 1, ...; --limit-bytes lowers the process's file-size limit first, so a
// write fails part-way as on a full disk. "hammer" saves with the seeds 1, 2, 1, 2, ... until it is
// killed, printing "saving <n>" as each save starts and "saved <n> seed <s>" as it ends. "check" reads FILE and its
// backups and names what each holds. Log lines and assertions go to standard error; the exit code is 0, or 2 for a
// wrong command line.
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Serialization/BinaryContainer.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/SaveFormat.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{
using namespace vel;

constexpr int kExitUsage = 2;
constexpr uint32_t kFirstSeed = 1;
constexpr uint32_t kLastSeed = 9;
constexpr uint32_t kPatternModulus = 251;
constexpr uint32_t kPatternStep = 31;
constexpr size_t kVersionWordBytes = 4;

bool PrintAssertion(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    fprintf(stderr, "Assertion \"%s\"%s%s\n", expression ? expression : "", message && *message ? ": " : "",
            message ? message : "");
    return true;
}

uint8_t PatternByte(size_t index, uint32_t seed)
{
    return static_cast<uint8_t>((index * kPatternStep + seed) % kPatternModulus);
}

int Usage()
{
    fprintf(stderr, "usage: SaveTool save|hammer|check|restore|list|marker ROOT ... (see the tool's source)\n");
    return kExitUsage;
}

struct Options
{
    std::string mCommand;
    std::string mRoot;
    std::vector<std::string> mNames;
    size_t mBytes = 0;
    uint32_t mSeed = kFirstSeed;
    int mCount = 1;
    int32_t mBackupCount = 0;
    long long mLimitBytes = -1;
};

bool ParseNumber(const char* text, long long& value)
{
    char* end = nullptr;
    value = strtoll(text, &end, 10);
    return end != text && *end == '\0';
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc < 3)
        return false;
    options.mCommand = argv[1];
    options.mRoot = argv[2];
    for (int i = 3; i < argc; ++i)
    {
        const std::string argument = argv[i];
        long long value = 0;
        if (argument.rfind("--", 0) != 0)
        {
            options.mNames.push_back(argument);
            continue;
        }
        if (i + 1 >= argc || !ParseNumber(argv[i + 1], value))
            return false;
        ++i;
        if (argument == "--bytes" && value >= 0)
            options.mBytes = static_cast<size_t>(value);
        else if (argument == "--seed" && value >= kFirstSeed && value <= kLastSeed)
            options.mSeed = static_cast<uint32_t>(value);
        else if (argument == "--count" && value >= 1)
            options.mCount = static_cast<int>(value);
        else if (argument == "--backup-count" && value >= 0)
            options.mBackupCount = static_cast<int32_t>(value);
        else if (argument == "--limit-bytes" && value >= 0)
            options.mLimitBytes = value;
        else
            return false;
    }
    return true;
}

class Tool
{
public:
    explicit Tool(const Options& options) : mOptions(options)
    {
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, options.mRoot);
        FileSystem::SetResourceDirectory(kResourceScreenshots, FileSystem::JoinPath(options.mRoot, "Screenshots"));
        GameAssetManager::sPackagePath = kResourcePackages1080;
        mScreens = App::Instance()->GetScreenManager();
        mDevice.Init();
        ConfigOptions::BackupSaveCount = options.mBackupCount;
    }
    ~Tool() { mDevice.Shutdown(); }

    uint8_t SavePattern(const std::string& file, uint32_t seed)
    {
        BinarySaveData data(mOptions.mBytes, true);
        SaveFormat::WriteU32(data, kSaveVersion);
        for (size_t i = kVersionWordBytes; i < mOptions.mBytes; ++i)
            SaveFormat::WriteByte(data, PatternByte(i, seed));
        data.Prepare();
        return mDevice.Save("Profile1", "", file, file, [&data](FileStream& stream) { return data.Write(stream); });
    }

    void PrintNewErrors()
    {
        const std::vector<SaveLoadError> errors = mScreens->GetQueuedErrors();
        for (; mPrintedErrors < errors.size(); ++mPrintedErrors)
            printf("error %s %s\n", errors[mPrintedErrors].mCode.c_str(), errors[mPrintedErrors].mFileName.c_str());
        fflush(stdout);
    }

    int Save()
    {
        const std::string& file = mOptions.mNames[0];
        if (mOptions.mLimitBytes >= 0)
        {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(mOptions.mLimitBytes), static_cast<rlim_t>(mOptions.mLimitBytes)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        for (int i = 0; i < mOptions.mCount; ++i)
        {
            const uint32_t seed = (mOptions.mSeed - kFirstSeed + static_cast<uint32_t>(i)) % kLastSeed + kFirstSeed;
            printf("save %s result %u\n", file.c_str(), SavePattern(file, seed));
            PrintNewErrors();
        }
        printf("BackupSaveCount %d\n", ConfigOptions::BackupSaveCount);
        return 0;
    }

    int Hammer()
    {
        const std::string& file = mOptions.mNames[0];
        for (uint64_t count = 1;; ++count)
        {
            const uint32_t seed = count % 2 == 1 ? 1 : 2;
            printf("saving %llu\n", static_cast<unsigned long long>(count));
            fflush(stdout);
            if (SavePattern(file, seed) == kSaveResultOk)
            {
                printf("saved %llu seed %u\n", static_cast<unsigned long long>(count), seed);
                fflush(stdout);
            }
        }
    }

    void CheckFile(const std::string& file)
    {
        int64_t size = -1;
        BinaryLoadData data(true);
        const uint8_t result = mDevice.Load("Profile1", "", file, [&data, &size](FileStream& stream) {
            size = stream.GetSize();
            return data.Load(stream);
        });
        if (result == kSaveResultFailed)
        {
            printf("%s empty\n", file.c_str());
            return;
        }
        if (result != kSaveResultOk)
        {
            printf("%s unreadable\n", file.c_str());
            return;
        }
        if (!data.mCppCompatVersion)
        {
            printf("%s magic\n", file.c_str());
            return;
        }
        if (data.mCorrupt)
        {
            printf("%s checksum\n", file.c_str());
            return;
        }
        const size_t payloadSize = data.mData.size() - ContainerHeaderSize(true, true);
        const uint8_t* payload = data.mData.data() + ContainerHeaderSize(true, true);
        for (uint32_t seed = kFirstSeed; seed <= kLastSeed; ++seed)
        {
            bool matches = payloadSize >= kVersionWordBytes && payload[0] == kSaveVersion && payload[1] == 0 &&
                           payload[2] == 0 && payload[3] == 0;
            for (size_t i = kVersionWordBytes; i < payloadSize && matches; ++i)
                matches = payload[i] == PatternByte(i, seed);
            if (matches)
            {
                printf("%s ok seed %u size %lld\n", file.c_str(), seed, static_cast<long long>(payloadSize));
                return;
            }
        }
        printf("%s pattern\n", file.c_str());
        (void)size;
    }

    int Check()
    {
        const std::string& file = mOptions.mNames[0];
        if (!mDevice.Exists("Profile1", "", file))
            printf("%s missing\n", file.c_str());
        else
            CheckFile(file);
        std::vector<std::string> backups = {file + ".bak"};
        for (int32_t n = 1; n <= PCSaveDevice::kMaxNumberedBackups; ++n)
            backups.push_back(file + ".bak" + std::to_string(n));
        for (const std::string& backup : backups)
            if (mDevice.Exists("Profile1", "", backup))
                CheckFile(backup);
        return 0;
    }

    int Restore()
    {
        const std::string& file = mOptions.mNames[0];
        printf("restore %s result %u\n", file.c_str(), mDevice.RestoreBackup("Profile1", "", file));
        PrintNewErrors();
        return 0;
    }

    int List()
    {
        for (const std::string& entry : mDevice.ListFiles("Profile1", "", mOptions.mNames[0]))
            printf("file %s\n", entry.c_str());
        return 0;
    }

    int Marker()
    {
        long long flag = 0;
        if (mOptions.mNames.size() < 2 || !ParseNumber(mOptions.mNames[1].c_str(), flag) || flag < 0 || flag > 255)
            return Usage();
        const std::string file = mOptions.mNames[0] + sCheckpointExtension;
        BinarySaveData data(kCheckpointDataCapacity, false);
        SaveFormat::WriteCheckpointMarker(data, static_cast<uint8_t>(flag));
        data.Prepare();
        printf("marker %s result %u\n", file.c_str(),
               mDevice.Save("Profile1", "", file, "", [&data](FileStream& stream) { return data.Write(stream); }));
        PrintNewErrors();
        return 0;
    }

private:
    const Options& mOptions;
    ScreenManager* mScreens = nullptr;
    PCSaveDevice mDevice;
    size_t mPrintedErrors = 0;
};
}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options) || options.mNames.empty())
        return Usage();
    SetAssertHandler(&PrintAssertion);
    Log::SetConsoleLevels(kLogWarning | kLogError);
    Tool tool(options);
    if (options.mCommand == "save")
        return tool.Save();
    if (options.mCommand == "hammer")
        return tool.Hammer();
    if (options.mCommand == "check")
        return tool.Check();
    if (options.mCommand == "restore")
        return tool.Restore();
    if (options.mCommand == "list")
        return tool.List();
    if (options.mCommand == "marker")
        return tool.Marker();
    return Usage();
}
