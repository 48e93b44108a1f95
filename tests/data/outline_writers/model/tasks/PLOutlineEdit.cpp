// Assigns the code straight to the task's member, without a setter.
void PLOutlineEdit::giveWbsCode(PLTask& task, const QString& code)
{
    task.m_wbsCode = code;
}
