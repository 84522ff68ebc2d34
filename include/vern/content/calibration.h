/* The built-in description of the display. See also PDPrefSetColorCal. */
#ifndef VERN_CONTENT_CALIBRATION_H
#define VERN_CONTENT_CALIBRATION_H

#include <vern/types.h>

VERN_BEGIN_C

/* Either stores the calibration of a typical monitor, with a D65 white and a gamma of 1.8. It takes effect when
 * PDPrefSetCalColor next turns calibration on. */
VERN_API void PrefSetColorCal(void);
VERN_API void PrefSetDefColorCal(void);

VERN_END_C

#endif
