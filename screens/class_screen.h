// The view of a class, or of a family's children (--progress=FOLDER, --progress --learners), in
// Russian: how many learners; a table of them, one line each, in the order they were read: their
// answers, the share right, their days with answers among the last 14, their last day, and the
// facts learnt of each category tracked fact by fact; the class's map of each such category that
// a learner has tried, each cell the number of learners who have not learnt its fact, green when
// none, red when more than half; the facts the most learners have not learnt; and how many lines
// of each learner's journal could not be read.
#pragma once

#include "platform/console.h"
#include "practice/class_progress.h"

// Writes the view of the class `group`, which has a learner at least.
void print_class(Console& console, const ClassProgress& group);
