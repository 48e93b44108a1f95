#pragma once

/// Registers every class of the program that documents archive, so that readers can build them.
/// Called once at start-up (and by the test main); later calls do nothing.
void registerArchiveClasses();
