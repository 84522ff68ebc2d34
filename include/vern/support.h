/* The support layer: what all the rest, and a plug-in, stands on. */
#ifndef VERN_SUPPORT_H
#define VERN_SUPPORT_H

#include <vern/support/atoms.h>
#include <vern/support/disk_cache.h>
#include <vern/support/exceptions.h>
#include <vern/support/files.h>
#include <vern/support/geometry.h>
#include <vern/support/lists.h>
#include <vern/support/memory.h>
#include <vern/support/notifications.h>
#include <vern/support/startup.h>
#include <vern/support/streams.h>
#include <vern/support/strings.h>

#endif
