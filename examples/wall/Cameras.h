#pragma once

/// Logs in to the folder of cameras, once the environment runs. Answers the login, or -1.
int LogInToDevice(void);

/// Writes the numbers of the folder's cameras in rising order, at most `capacity`, and answers how many they are.
int ListCameras(unsigned* numbers, int capacity);
