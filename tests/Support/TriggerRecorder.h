#pragma once
// Records the trigger handler calls of the script host for tests outside the script folder: a bare
// script state (no script files) whose "dispatch" notes each call with its argument table, and one
// handler, without names, for each trigger asked for. The handlers go through the real
// registration, so the raising functions run exactly as with the game's scripts. One recorder at a
// time: the script host is process-wide. When the recorder goes, it clears the world (whose things
// hold references into its state) and then closes its state.
#include "Code/Script/Script.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vel
{

class Thing;

namespace test
{

struct TriggerCall
{
    std::string mTrigger;
    // Every field of the argument table: numbers as %g, strings as themselves, booleans as "true"
    // or "false", tables and functions as "table" and "function".
    std::map<std::string, std::string> mFields;
    std::thread::id mThread;

    // "<trigger> key=value ..." in key order.
    std::string Text() const;
    // The field's text; "" when the field is nil.
    std::string Field(const std::string& name) const;
};

class TriggerRecorder
{
public:
    // `sink`, when given, also receives each call's text as it is made.
    explicit TriggerRecorder(std::initializer_list<Trigger> triggers,
                             std::function<void(const std::string&)> sink = nullptr);
    ~TriggerRecorder();
    TriggerRecorder(const TriggerRecorder&) = delete;
    TriggerRecorder& operator=(const TriggerRecorder&) = delete;

    std::vector<TriggerCall> Calls() const;
    std::vector<std::string> Texts() const;
    void Clear();
    // Replaces the sink given at construction.
    void SetSink(std::function<void(const std::string&)> sink);
    // Gives the thing a fresh script table, as the game's scripts attach one to every thing.
    void AttachTable(Thing& thing) const;

private:
    static int RecordDispatch(struct lua_State* state);

    mutable std::mutex mLock;
    std::vector<TriggerCall> mCalls;
    std::function<void(const std::string&)> mSink;
};

}  // namespace test
}  // namespace vel
