#pragma once

#include <memory>
#include <mutex>

/// An object that carries its own links. It is in at most one `OmbList` at a time; a copy is in none.
class OmbNode {
public:
    OmbNode() = default;
    OmbNode(const OmbNode&) {}
    OmbNode& operator=(const OmbNode&) { return *this; }
    virtual ~OmbNode() = default;

    OmbNode* nextNode() const { return m_nextNode; }
    OmbNode* previousNode() const { return m_previousNode; }

private:
    friend class OmbList;

    OmbNode* m_nextNode = nullptr;
    OmbNode* m_previousNode = nullptr;
};

/// A doubly linked list of `OmbNode`s. It allocates nothing, and deletes nodes only when told to.
///
/// `append`, `split`, `addFrontMultiple` and `deleteNodes` take the list's mutex, if it has one. Everything else is for
/// a caller that has the list to itself or holds `MutexContainer lock(list.mutex())`.
class OmbList {
public:
    /// Walks the nodes as `T`s. The node just visited may be removed or deleted.
    template <class T>
    class Walk {
    public:
        explicit Walk(OmbNode* node)
            : m_node(node)
            , m_following(node ? node->nextNode() : nullptr)
        {
        }

        Walk begin() const { return *this; }
        Walk end() const { return Walk(nullptr); }
        T& operator*() const { return static_cast<T&>(*m_node); }
        Walk& operator++() { return *this = Walk(m_following); }
        bool operator==(const Walk& other) const { return m_node == other.m_node; }

    private:
        OmbNode* m_node;
        OmbNode* m_following;
    };

    /// A locked list uses `mutex`, which stays the caller's, or without one a mutex of its own.
    explicit OmbList(bool locked = false, std::mutex* mutex = nullptr);
    virtual ~OmbList() = default;

    OmbList(const OmbList&) = delete;
    OmbList& operator=(const OmbList&) = delete;

    /// Null for an unlocked list.
    std::mutex* mutex() const { return m_mutex; }
    int length() const { return m_count; }
    bool empty() const { return m_count == 0; }
    OmbNode* head() const { return m_head; }
    OmbNode* tail() const { return m_tail; }

    /// `for (Child& child : children.nodes<Child>())`. Any number of these walks may be under way.
    template <class T = OmbNode>
    Walk<T> nodes() const
    {
        return Walk<T>(m_head);
    }

    /// The list's one built-in cursor; null when it is done.
    OmbNode* first() { return m_cursor = m_head; }
    OmbNode* advance() { return m_cursor = m_count < 2 ? nullptr : m_cursor->m_nextNode; }
    OmbNode* iterRetrieve() const { return m_cursor; }
    bool isDone() const { return !m_cursor; }

    void append(OmbNode* node);
    void appendNoLock(OmbNode* node);
    void addFrontNoLock(OmbNode* node);
    /// False when `node` is linked nowhere.
    bool removeNoLock(OmbNode* node);
    /// Null for an empty list.
    OmbNode* removeFrontNoLock();
    OmbNode* removeTailNoLock();

    /// Detaches the first `count` nodes as a chain; null, and no change, when there are fewer.
    OmbNode* split(int count);
    /// Puts a chain of `count` nodes before the head.
    void addFrontMultiple(OmbNode* chain, int count);

    /// Empties the list and deletes each node, outside the lock.
    void deleteNodes();
    /// Deletes the nodes and then the list, which may be null.
    static void deepFree(std::unique_ptr<OmbList> list);

    /// Lists the nodes in the debug log.
    void print() const;

private:
    /// Makes `second` follow `first`; a null stands for that end of the list.
    void join(OmbNode* first, OmbNode* second);

    OmbNode* m_head = nullptr;
    OmbNode* m_tail = nullptr;
    OmbNode* m_cursor = nullptr;
    int m_count = 0;
    std::unique_ptr<std::mutex> m_ownMutex;
    std::mutex* m_mutex = nullptr;
};
