/*
 * Puts a value table back to its default-constructed state.
 */
#include "dbc/DbcValueTable.h"

void DbcValueTable::Clear()
{
    name_.clear();
    valueDescriptions_.Clear();
}
