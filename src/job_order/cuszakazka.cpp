#include "job_order/cuszakazka.h"
