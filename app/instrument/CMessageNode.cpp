#include "app/instrument/CMessageNode.h"

CMessageNode::~CMessageNode() = default;
