// write() raises the private flag directly, without going through setSummary().
class PLKnown
{
    void setSummary(bool summary);
    bool m_summary = false;
    void write() { m_summary = true; }
};
