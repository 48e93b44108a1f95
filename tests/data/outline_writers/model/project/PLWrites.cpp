// m_summary = true in a comment is no write, nor is "m_wbsCode = x" in a string.
void PLProject::writes(PLTask& task)
{
    task.m_summary = true;
    task.setWbsCode(QString());
    decodeTexts(coder, { { "PLTaskOutlineNumber", &task.m_outlineNumber } });
    if (task.m_outlineLevel == 1 && task.m_summary)
        task.setOutlineLevel(2);
    task.m_outlineNumber = QStringLiteral("1");
}
