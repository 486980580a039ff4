#vertex World
#fragment AddColorMultiplyAndLerp
