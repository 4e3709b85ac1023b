// batch file
