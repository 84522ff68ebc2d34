/* VERN32: all of the interface. */
#ifndef VERN_VERN_H
#define VERN_VERN_H

#include <vern/content.h>
#include <vern/document.h>
#include <vern/errors.h>
#include <vern/extensions.h>
#include <vern/fonts.h>
#include <vern/graphics.h>
#include <vern/objects.h>
#include <vern/platform.h>
#include <vern/support.h>
#include <vern/surface.h>
#include <vern/text.h>

#endif
