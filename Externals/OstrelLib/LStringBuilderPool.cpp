/*
 * Keeps one stack of strings per thread, so no lock is needed; Acquire takes the string released
 * last, and Release stacks one for reuse.
 */
#include "Externals/OstrelLib/LStringBuilderPool.h"

#include <utility>
#include <vector>

namespace OstrelLib {

namespace {

std::vector<std::string>& Pool()
{
    thread_local std::vector<std::string> pool = [] {
        std::vector<std::string> stack;
        stack.reserve(4);
        return stack;
    }();
    return pool;
}

}  // namespace

std::string LStringBuilderPool::Acquire()
{
    auto& pool = Pool();
    if (pool.empty()) {
        std::string sb;
        sb.reserve(DEFAULT_CAPACITY);
        return sb;
    }
    std::string sb = std::move(pool.back());
    pool.pop_back();
    return sb;
}

void LStringBuilderPool::Release(std::string&& sb)
{
    sb.clear();
    Pool().push_back(std::move(sb));
}

std::string LStringBuilderPool::GetStringAndRelease(std::string&& sb)
{
    // Copied, not moved: a move could hand the builder's memory to the caller instead of the pool.
    std::string text = sb;
    Release(std::move(sb));
    return text;
}

}  // namespace OstrelLib
