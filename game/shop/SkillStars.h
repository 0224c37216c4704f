// Stars spent on skills by the running profile; free stars are the earned stars minus these.
#pragma once

int getSpentStars();
void setSpentStars(int stars);
