#pragma once

class QWidget;

/// Sizes of dialogs and sheets as a window manager shows them: its title bar needs room for the title beside
/// the window's buttons, and a window whose layout wraps text does not grow by itself when a row appears.
namespace PLWindowFit {

/// The narrowest width at which the window's title shows whole in a title bar (bold, beside the icon and the
/// buttons of the window manager).
int widthForTitle(const QWidget* window);
/// Keeps the window at least as wide as its title needs.
void fitTitle(QWidget* window);
/// Lets the window grow to what its layout needs now (a row shown, a text wrapped), so that its fields keep
/// their sizes; it never shrinks.
void fitToLayout(QWidget* window);

} // namespace PLWindowFit
