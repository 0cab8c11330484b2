// The program's compiled-in resources (icons, tree icons, splash image).
#pragma once

// Registers the resources; safe to call more than once.
void InitKvoResources();
