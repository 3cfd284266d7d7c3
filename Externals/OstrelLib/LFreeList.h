// LFreeList: a lock-free singly linked stack from which any thread may take a value.
//
// The list offers no operation that adds a node, so a list made by its constructor stays empty and
// Acquire answers the default value. The hand-out is written for any number of threads all the same:
// mHead changes only by compare-and-exchange, and a detached node is never freed or relinked while
// the list lives, so another thread still reading it is safe and no pointer can come back (no ABA).
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace OstrelLib {

template <class T> class LFreeList
{
public:
    // Attempts of one Acquire before it gives up.
    static constexpr int32_t SpinCount = 1024;

    struct Node
    {
        T Value{};
        std::atomic<Node*> Next{nullptr};  // atomic: a losing thread may still read it
    };

    LFreeList() = default;
    LFreeList(const LFreeList&) = delete;
    LFreeList& operator=(const LFreeList&) = delete;
    ~LFreeList()
    {
        Free(mHead.load());
        Free(mRetired.load());
    }

    // Detaches the top node and answers its value. Answers T's default value when the list is empty
    // or when all SpinCount attempts lose to other threads (the list is then unchanged by this call).
    T Acquire()
    {
        for (int32_t attempt = 0; attempt < SpinCount; ++attempt) {
            Node* head = mHead.load(std::memory_order_seq_cst);
            if (head == nullptr)
                return T{};
            if (mHead.compare_exchange_strong(head, head->Next.load(), std::memory_order_seq_cst)) {
                T value = std::move(head->Value);
                Retire(head);
                return value;
            }
        }
        return T{};
    }

private:
    void Retire(Node* node)
    {
        Node* top = mRetired.load(std::memory_order_relaxed);
        do {
            node->Next.store(top, std::memory_order_relaxed);
        } while (
            !mRetired.compare_exchange_weak(top, node, std::memory_order_release, std::memory_order_relaxed));
    }

    static void Free(Node* node)
    {
        while (node != nullptr) {
            Node* next = node->Next.load();
            delete node;
            node = next;
        }
    }

    std::atomic<Node*> mHead{nullptr};
    std::atomic<Node*> mRetired{nullptr};
};

}  // namespace OstrelLib
