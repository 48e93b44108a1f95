#pragma once

class PLTask;

/// Three task references: a root and the tasks before and after it (none owned).
class PLTaskList
{
public:
    explicit PLTaskList(PLTask* root)
        : m_root(root)
    { }

    PLTask* root() const { return m_root; }
    PLTask* next() const { return m_next; }
    void setNext(PLTask* task) { m_next = task; }
    PLTask* prior() const { return m_prior; }
    void setPrior(PLTask* task) { m_prior = task; }

private:
    PLTask* m_root = nullptr;
    PLTask* m_next = nullptr;
    PLTask* m_prior = nullptr;
};
