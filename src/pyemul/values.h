#pragma once

// The whole family of values, for code that handles every kind.

#include "pyemul/dcobject.h"
#include "pyemul/ddict.h"
#include "pyemul/dheader.h"
#include "pyemul/dint.h"
#include "pyemul/dlist.h"
#include "pyemul/drange.h"
#include "pyemul/dstring.h"
#include "pyemul/size_ceiling.h"
