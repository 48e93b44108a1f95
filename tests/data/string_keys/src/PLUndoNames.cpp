// An undo action key names its step wherever it stands: a setter's argument, a table of keys, a constant.
const QString known = QStringLiteral("PLUndoActionKnown");
const std::array<QString, 2> byBar = { QStringLiteral("PLUndoActionKnown"), QStringLiteral("PLUndoActionInATable") };
void f() { registerUndoStep(step, QStringLiteral("PLUndoActionAsArgument")); }
const QString table = QStringLiteral("PLUndoActionStrings");
