/*
 * Resets the shared node state through the base, then the timing.
 */
#include "ldf/LdfMasterNode.h"

void LdfMasterNode::Clear()
{
    CLdfNodeImpl::Clear();
    timeBase_ = 0.0;
    jitter_ = 0.0;
    bitLength_ = 0xFFFFFFFF;
    tolerant_ = 255;
}
