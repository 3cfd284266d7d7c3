/*
 * Steps coroutines and keeps their records. Start and Resume both lead to Step, which runs the top
 * coroutine of a record's stack until it yields a wait, fails or finishes; Due later compares that
 * wait with the world's clocks and counters. End cancels a record at once but leaves its frames
 * alone while a step is on them, and Sweep drops ended records once no resume pass is walking the
 * list. mById holds the records that have not ended, while mRecords owns them and may still hold
 * ended ones.
 */
#include "Host/Routine.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/World.h"

#include <exception>
#include <string>

namespace Host {

RoutineScheduler::~RoutineScheduler()
{
    Clear();
}

RoutineId RoutineScheduler::Start(const Component* host, Routine routine)
{
    if (!routine.Valid())
        return 0;
    auto record = std::make_unique<Record>();
    record->id = ++mLastId;
    record->host = host;
    record->stack.push_back(std::move(routine));
    Record& ref = *record;
    mRecords.push_back(std::move(record));
    // Entered before the first step, so the body can already be stopped by its host, or counted,
    // while that step runs.
    mById.emplace(ref.id, &ref);
    const RoutineId id = ref.id;
    Step(ref);
    return id;
}

void RoutineScheduler::Stop(RoutineId id)
{
    const auto it = mById.find(id);
    if (it != mById.end())
        End(*it->second);
}

void RoutineScheduler::StopAll(const Component* host)
{
    for (const auto& record : mRecords)
        if (record->host == host && !record->ended)
            End(*record);
}

bool RoutineScheduler::IsRunning(RoutineId id) const
{
    return mById.contains(id);
}

void RoutineScheduler::End(Record& record)
{
    // The id leaves the map on the first call only. A second call, made by Step once the body has
    // returned, goes on to release the frames.
    if (!record.ended) {
        record.ended = true;
        mById.erase(record.id);
    }
    // A routine that is in the middle of its step is released when the step returns.
    if (record.running > 0)
        return;
    // Popped from the top, so a nested coroutine's frame is destroyed before the frame that waits
    // for it.
    while (!record.stack.empty())
        record.stack.pop_back();
}

void RoutineScheduler::Step(Record& record)
{
    const World::CurrentScope current(mWorld);
    // While this is above zero, End does not destroy the frame being executed, Resume does not
    // enter it again and Sweep keeps the record.
    ++record.running;
    for (;;) {
        Routine::Handle handle = record.stack.back().mHandle;
        handle.resume();
        // Set when the body cancelled itself, for example through StopAll on its host. What it
        // yielded is dropped.
        if (record.ended)
            break;
        Routine::promise_type& promise = handle.promise();
        // A failure ends the whole stack: an exception from a nested routine is logged here and is
        // not passed on to the routine waiting for it.
        if (promise.error) {
            try {
                std::rethrow_exception(std::exchange(promise.error, nullptr));
            } catch (const std::exception& e) {
                OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Error,
                                       std::string("Routine: ") + e.what());
            } catch (...) {
                OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Error, "Routine: unknown failure");
            }
            End(record);
            break;
        }
        if (handle.done()) {
            record.stack.pop_back();
            if (record.stack.empty()) {
                End(record);
                break;
            }
            continue;  // the waiting routine goes on in the same step
        }
        if (promise.nested) {
            // The exchange empties the promise's handle, which leaves the stack entry as the
            // frame's one owner.
            record.stack.push_back(Routine(std::exchange(promise.nested, {})));
            continue;  // the nested routine's first step runs at once
        }
        record.wait = std::move(promise.wait);
        // The counters are stored so that a wait needs a later tick than the one it began in: a
        // routine that yields nullptr in frame 10 is not due while FrameCount() is 10, and is due
        // at 11.
        record.yieldFrame = mWorld.FrameCount();
        record.yieldEndOfFrame = mWorld.EndOfFrameCount();
        record.yieldFixedStep = mWorld.FixedStepCount();
        if (record.wait.kind == Wait::Kind::Seconds)
            record.due = mWorld.Time() + static_cast<double>(record.wait.seconds);
        else if (record.wait.kind == Wait::Kind::UnscaledSeconds)
            record.due = mWorld.UnscaledTime() + static_cast<double>(record.wait.seconds);
        break;
    }
    --record.running;
    if (record.ended)
        End(record);
}

bool RoutineScheduler::Due(const Record& record, Phase phase) const
{
    const Wait& wait = record.wait;
    switch (phase) {
    case Phase::FixedStep:
        return wait.kind == Wait::Kind::FixedStep && mWorld.FixedStepCount() > record.yieldFixedStep;
    case Phase::EndOfFrame:
        return wait.kind == Wait::Kind::EndOfFrame && mWorld.EndOfFrameCount() > record.yieldEndOfFrame;
    case Phase::Frame:
        // Tested before the kind, so even Seconds(0) waits for a later frame and an Until
        // predicate is not called in the frame that yielded it.
        if (mWorld.FrameCount() <= record.yieldFrame)
            return false;
        switch (wait.kind) {
        case Wait::Kind::NextFrame:
            return true;
        case Wait::Kind::Seconds:
            return mWorld.Time() >= record.due;
        case Wait::Kind::UnscaledSeconds:
            return mWorld.UnscaledTime() >= record.due;
        case Wait::Kind::Until:
            // An empty predicate counts as fulfilled.
            return !wait.until || wait.until();
        default:
            return false;
        }
    }
    return false;
}

void RoutineScheduler::Resume(Phase phase)
{
    // Counts nested passes: a step may call Resume again, and only the outermost pass sweeps, so
    // the indices of the outer loops stay valid.
    ++mResuming;
    // Routines started during the pass are not resumed in it.
    const std::size_t count = mRecords.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The reference survives a Start during the step: the vector may reallocate, but the
        // record itself stays in its own allocation.
        Record& record = *mRecords[i];
        if (record.ended || record.running > 0)
            continue;
        bool due = false;
        try {
            // An Until predicate runs here and may throw. That ends its own routine, and the pass
            // goes on with the others.
            due = Due(record, phase);
        } catch (const std::exception& e) {
            OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Error,
                                   std::string("Routine wait: ") + e.what());
            End(record);
        }
        if (due)
            Step(record);
    }
    --mResuming;
    if (mResuming == 0)
        Sweep();
}

void RoutineScheduler::Sweep()
{
    std::erase_if(mRecords, [](const std::unique_ptr<Record>& r) { return r->ended && r->running == 0; });
}

void RoutineScheduler::Clear()
{
    for (const auto& record : mRecords)
        End(*record);
    mRecords.clear();
    mById.clear();
}

}  // namespace Host
