#vertex World
#fragment AddColorMultiplyAndLerpYRB
